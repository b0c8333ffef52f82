#pragma once
// XML documents in memory: a tree of nodes of seven kinds (document, element, comment, unknown,
// text, data section, declaration); elements carry their attributes in insertion order. A
// document reads itself from text in one pass and prints itself to a stream, three blanks of
// indentation per level and CR LF line ends. Parse errors never stop the program: they are
// recorded in the document as a code and a description, and stay until clearError.
//
// Input is outside input: every step of the reader checks the end of the text, and elements
// nest at most MaxDepth levels deep, which bounds the reader's native stack.

#include "persistence/xmlString.h"
#include "platform/types.h"

class File;
class Stream;
class TiXmlDocument;
class TiXmlElement;
class TiXmlPrinter;

class TiXmlBase
{
public:
   // Elements nested deeper than this are a parse error (code 4).
   static constexpr U32 MaxDepth = 1000;

   TiXmlBase() = default;
   virtual ~TiXmlBase() = default;
   TiXmlBase(const TiXmlBase&) = delete;
   TiXmlBase& operator=(const TiXmlBase&) = delete;

   // The stream layout with four blanks of indentation and LF line ends.
   void filePrint(File& file, U32 depth) const;
   // The writer of documents: three blanks of indentation per level, CR LF line ends.
   void streamPrint(Stream& stream, U32 depth) const;
   // Appends the form without indentation or line ends.
   void compactPrint(TiXmlString& out) const;

   // Reads from text, which ends at its terminating zero. Returns the position after what was
   // consumed, or null when the parse failed or must end, with any error recorded in document.
   // depth is the number of elements around this one.
   virtual const char* parse(const char* text, TiXmlDocument* document, U32 depth) = 0;

   // Escapes text as the writer does: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#xNN;" for
   // bytes outside 32 to 126, and a "&#x" reference copied up to its ";".
   static void escapeString(const TiXmlString& text, TiXmlString& out);
   // Null for a null or empty text; else the first byte that is no whitespace (maybe the end).
   static const char* skipWhiteSpace(const char* text);
   static bool isWhiteSpace(char c);

   // The one printing routine under the three layouts.
   virtual void print(TiXmlPrinter& printer, U32 depth) const = 0;
};

class TiXmlNode : public TiXmlBase
{
public:
   // The node's type field.
   enum NodeType
   {
      DOCUMENT = 0,
      ELEMENT = 1,
      COMMENT = 2,
      UNKNOWN = 3,
      TEXT = 4,
      DATA = 5,
      DECLARATION = 6,
   };

   // Destroys the children with the node.
   ~TiXmlNode() override;

   S32 type() const { return mType; }
   // A deep copy of the node and its subtree, linked nowhere.
   virtual TiXmlNode* clone() const = 0;

   const TiXmlString& value() const { return mValue; }
   void setValue(const char* text) { mValue.assign(text); }
   void setValue(const TiXmlString& text) { mValue = text; }

   TiXmlNode* parent() const { return mParent; }
   TiXmlNode* firstChild() const { return mFirstChild; }
   TiXmlNode* lastChild() const { return mLastChild; }
   TiXmlNode* previousSibling() const { return mPrev; }
   TiXmlNode* nextSibling() const { return mNext; }
   // Values compare as exact bytes; an empty value matches nothing.
   TiXmlNode* firstChild(const char* value) const;
   TiXmlNode* nextSibling(const char* value) const;
   // An empty name takes the first element.
   TiXmlElement* firstChildElement(const char* name = "") const;
   TiXmlElement* nextSiblingElement(const char* name = "") const;

   // Appends node (which must be unlinked) as the last child and returns it.
   TiXmlNode* linkEndChild(TiXmlNode* node);
   // Appends a clone of node and returns the clone.
   TiXmlNode* insertEndChild(const TiXmlNode& node);
   // Unlinks and destroys a child of this node.
   bool removeChild(TiXmlNode* node);
   // Destroys every child.
   void clear();

   TiXmlElement* toElement();

protected:
   explicit TiXmlNode(NodeType type) : mType(type) {}

   // Clones of this node's children, appended to target.
   void cloneChildrenInto(TiXmlNode* target) const;
   // The node that starts at text (positioned at a '<'), new and unlinked; null for any other
   // character.
   static TiXmlNode* identify(const char* text);

private:
   TiXmlNode* mParent = nullptr;
   NodeType mType;
   TiXmlNode* mFirstChild = nullptr;
   TiXmlNode* mLastChild = nullptr;
   TiXmlString mValue;
   TiXmlNode* mPrev = nullptr;
   TiXmlNode* mNext = nullptr;
};

class TiXmlAttribute : public TiXmlBase
{
public:
   TiXmlAttribute() = default;
   TiXmlAttribute(const TiXmlString& name, const TiXmlString& value) : mName(name), mValue(value) {}

   const TiXmlString& name() const { return mName; }
   const TiXmlString& value() const { return mValue; }
   void setValue(const TiXmlString& text) { mValue = text; }

   // Null at either end of the element's attributes.
   TiXmlAttribute* next() const;
   TiXmlAttribute* previous() const;

   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;

private:
   friend class TiXmlAttributeSet;

   TiXmlString mName;
   TiXmlString mValue;
   TiXmlAttribute* mPrev = nullptr;
   TiXmlAttribute* mNext = nullptr;
   bool mSentinel = false;
};

// A circular list of attributes around a sentinel, in insertion order; names are unique.
class TiXmlAttributeSet
{
public:
   TiXmlAttributeSet();
   ~TiXmlAttributeSet();
   TiXmlAttributeSet(const TiXmlAttributeSet&) = delete;
   TiXmlAttributeSet& operator=(const TiXmlAttributeSet&) = delete;

   TiXmlAttribute* first() const { return mSentinel.next(); }
   TiXmlAttribute* last() const { return mSentinel.previous(); }
   TiXmlAttribute* find(const TiXmlString& name) const;
   // Takes ownership; the name must not be in the set yet.
   void add(TiXmlAttribute* attribute);
   void remove(TiXmlAttribute* attribute);

private:
   TiXmlAttribute mSentinel;
};

class TiXmlElement : public TiXmlNode
{
public:
   explicit TiXmlElement(const char* name);

   // Null when there is no such attribute.
   const char* attribute(const char* name) const;
   // Replaces the value of the attribute of that name, else appends a new attribute.
   void setAttribute(const char* name, const char* value);
   TiXmlAttribute* firstAttribute() const { return mAttributes.first(); }
   TiXmlAttribute* lastAttribute() const { return mAttributes.last(); }

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;

private:
   // The content after the start tag, up to and including the end tag.
   const char* readContent(const char* text, TiXmlDocument* document, U32 depth);
   void setAttribute(TiXmlAttribute* attribute);

   TiXmlAttributeSet mAttributes;
};

class TiXmlComment : public TiXmlNode
{
public:
   TiXmlComment() : TiXmlNode(COMMENT) {}

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;
};

// Whatever else starts with '<': its value is the text between the brackets.
class TiXmlUnknown : public TiXmlNode
{
public:
   TiXmlUnknown() : TiXmlNode(UNKNOWN) {}

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;
};

class TiXmlText : public TiXmlNode
{
public:
   explicit TiXmlText(const TiXmlString& text) : TiXmlText(TEXT, text) {}

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;

protected:
   TiXmlText(NodeType type, const TiXmlString& text) : TiXmlNode(type) { setValue(text); }
};

// A "<![CDATA[" section.
class TiXmlData : public TiXmlText
{
public:
   explicit TiXmlData(const TiXmlString& text) : TiXmlText(DATA, text) {}

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;
};

class TiXmlDeclaration : public TiXmlNode
{
public:
   // A declaration read from text starts empty.
   TiXmlDeclaration() : TiXmlNode(DECLARATION) {}
   TiXmlDeclaration(const char* version, const char* encoding, const char* standalone);

   const TiXmlString& version() const { return mVersion; }
   const TiXmlString& encoding() const { return mEncoding; }
   const TiXmlString& standalone() const { return mStandalone; }

   TiXmlNode* clone() const override;
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   void print(TiXmlPrinter& printer, U32 depth) const override;

private:
   TiXmlString mVersion;
   TiXmlString mEncoding;
   TiXmlString mStandalone;
};

class TiXmlDocument : public TiXmlNode
{
public:
   enum ErrorCode
   {
      TIXML_NO_ERROR = 0,
      TIXML_ERROR,
      TIXML_ERROR_OPENING_FILE,
      TIXML_ERROR_OUT_OF_MEMORY,
      TIXML_ERROR_PARSING_ELEMENT,
      TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME,
      TIXML_ERROR_READING_ELEMENT_VALUE,
      TIXML_ERROR_READING_ATTRIBUTES,
      TIXML_ERROR_PARSING_EMPTY,
      TIXML_ERROR_READING_END_TAG,
      TIXML_ERROR_PARSING_UNKNOWN,
      TIXML_ERROR_PARSING_COMMENT,
      TIXML_ERROR_PARSING_DATA,
      TIXML_ERROR_PARSING_DECLARATION,
      TIXML_ERROR_DOCUMENT_EMPTY,
      TIXML_ERROR_STRING_COUNT
   };

   TiXmlDocument() : TiXmlNode(DOCUMENT) {}

   // Appends the nodes read from text to the children already there. Null when the text is
   // null, empty or blank (error 14) or when a node failed.
   const char* parse(const char* text);
   const char* parse(const char* text, TiXmlDocument* document, U32 depth) override;
   // The value becomes fileName. False when the file cannot be opened (no error is recorded) or
   // when the error flag is set, also by an earlier parse.
   bool loadFile(const char* fileName);
   bool saveFile(Stream& stream) const;

   bool error() const { return mError; }
   S32 errorId() const { return mErrorId; }
   const char* errorDesc() const { return mErrorDesc; }
   void setError(S32 code);
   void clearError();
   static const char* errorDescription(S32 code);

   TiXmlNode* clone() const override;
   void print(TiXmlPrinter& printer, U32 depth) const override;

private:
   bool mError = false;
   S32 mErrorId = TIXML_NO_ERROR;
   const char* mErrorDesc = "";
};

// Where a print goes, and its layout.
class TiXmlPrinter
{
public:
   TiXmlPrinter(const char* indentUnit, const char* lineEnd) : mIndentUnit(indentUnit), mLineEnd(lineEnd) {}
   virtual ~TiXmlPrinter() = default;

   virtual void write(const char* bytes, U32 count) = 0;
   void write(const char* text);
   void write(const TiXmlString& text) { write(text.c_str(), text.length()); }
   // The text escaped.
   void writeEscaped(const TiXmlString& text);
   void indent(U32 depth);
   void lineEnd() { write(mLineEnd); }

private:
   const char* mIndentUnit;
   const char* mLineEnd;
};
