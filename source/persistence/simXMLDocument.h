#pragma once
// One XML document for scripts to load, parse, walk, build and save. Scripts address elements
// through a stack: the top entry is the current element, pushing descends to a child, popping
// returns to the parent; an entry becomes null when nextSiblingElement runs past the last
// sibling. An attribute cursor walks the current element's attributes and survives popping.
//
// Files are read preferably from the user's preferences directory and written only there.
// "The parent" of a new node is the current element when the stack holds entries, else the
// document.

#include "core/tVector.h"
#include "sim/simObject.h"

class TiXmlAttribute;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class SimXMLDocument : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(SimXMLDocument);

   SimXMLDocument();
   ~SimXMLDocument() override;

   // Any creation arguments are accepted.
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   void onRemove() override;

   // Empties the document (its error state stays), the stack and the cursor.
   void reset();
   bool loadFile(const char* fileName);
   bool saveFile(const char* fileName);
   void parse(const char* text);
   // "No document", the document's error description while its error flag is set, else "".
   const char* getErrorDesc() const;
   void clearError();

   bool pushFirstChildElement(const char* name);
   bool pushChildElement(S32 index);
   bool nextSiblingElement(const char* name);
   const char* elementValue() const;
   void popElement();

   // Null when the current element lacks the attribute (or there is no current element).
   const char* attribute(const char* name) const;
   const char* firstAttribute();
   const char* lastAttribute();
   const char* nextAttribute();
   const char* prevAttribute();
   void setAttribute(const char* name, const char* value);
   // Writes the object's name and static fields into the current element as "Property" children.
   void setObjectAttributes(const char* objectName);

   void pushNewElement(const char* name);
   void addNewElement(const char* name);
   void addHeader();
   void addComment(const char* text);
   const char* readComment(S32 index);
   void addText(const char* text);
   const char* getText() const;
   void removeText();
   void addData(const char* text);
   const char* getData() const;

private:
   // The top entry, null when the stack is empty or the entry is null.
   TiXmlElement* currentElement() const;
   // The current element, or the document when the stack is empty.
   TiXmlNode* parentNode() const;
   // The first child of the current element when it is a non-empty node of that type.
   const char* firstChildText(S32 type) const;
   // Moves the cursor and returns the name there, "" without one.
   const char* moveCursor(TiXmlAttribute* attribute);
   // The preferences path of the expanded file name; null when there is none.
   static const char* preferencesPath(const char* fileName);

   TiXmlDocument* mDocument;
   Vector<TiXmlElement*> mElementStack;
   TiXmlAttribute* mAttributeCursor;
};
