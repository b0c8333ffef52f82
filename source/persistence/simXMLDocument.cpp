/*
 * Maps script calls onto a TiXmlDocument tree. The script methods at the end convert their
 * arguments, call the member functions and copy returned text out, while the members reach the
 * tree through currentElement and parentNode. The document exists from onAdd until onRemove. The
 * tree owns its nodes; the element stack and the attribute cursor only borrow pointers into it, so
 * reset drops them together with the content. Loading and parsing both start with that reset. New
 * nodes go to the end of their parent, so the order of calls becomes the order in the saved text.
 */
#include "persistence/simXMLDocument.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/escapeString.h"
#include "console/pathExpansion.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "persistence/xmlDocument.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(SimXMLDocument);

// The document stays null until onAdd creates it, which is why the methods that use it test for
// null first.
SimXMLDocument::SimXMLDocument() : mDocument(nullptr), mAttributeCursor(nullptr) {}

SimXMLDocument::~SimXMLDocument()
{
   // Frees the document of an object that did not go through onRemove. After onRemove the pointer
   // is null and the delete does nothing.
   delete mDocument;
}

bool SimXMLDocument::processArguments(S32, const char**)
{
   return true;
}

bool SimXMLDocument::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // A document that already exists is kept, so it is neither leaked nor emptied here.
   if (!mDocument)
   {
      mDocument = new TiXmlDocument();
   }
   return true;
}

void SimXMLDocument::onRemove()
{
   Parent::onRemove();
   // Empties the stack and the cursor while the tree still exists, so that neither is left
   // pointing at freed nodes.
   reset();
   delete mDocument;
   // The null keeps the destructor from deleting the document a second time and makes later calls
   // take their no-document paths.
   mDocument = nullptr;
}

void SimXMLDocument::reset()
{
   if (mDocument)
   {
      // Deletes the nodes that the stack entries and the cursor point at, so both must be dropped
      // below before anything reads them again.
      mDocument->clear();
   }
   mElementStack.clear();
   mAttributeCursor = nullptr;
}

const char* SimXMLDocument::preferencesPath(const char* fileName)
{
   char expanded[Platform::MaxPathLength];
   // The expansion is limited to the size of the local buffer; a name that cannot be expanded has
   // no preferences path.
   if (!Con::expandFilename(sizeof(expanded), expanded, fileName))
   {
      return nullptr;
   }
   const char* path = getPrefsPath(expanded);
   return path && path[0] != '\0' ? path : nullptr;
}

// Looks in the preferences directory first and falls back to the name exactly as given, without
// the expansion. The old content is dropped before either attempt, so a failed load does not bring
// it back.
bool SimXMLDocument::loadFile(const char* fileName)
{
   reset();
   if (!mDocument)
   {
      return false;
   }
   const char* path = preferencesPath(fileName);
   // The preferences copy is used only if the resource manager knows it; a path that merely could
   // be formed is not enough.
   if (path && gResourceManager && gResourceManager->find(path))
   {
      return mDocument->loadFile(path);
   }
   return mDocument->loadFile(fileName);
}

// Unlike loadFile there is no fallback to the given name: without a preferences path nothing is
// written and the result is false.
bool SimXMLDocument::saveFile(const char* fileName)
{
   const char* path = preferencesPath(fileName);
   if (!path || !mDocument)
   {
      return false;
   }
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(path, stream, File::Write))
   {
      Con::error("Unable to open file '%s for writing.", path);
      return false;
   }
   mDocument->saveFile(stream);
   stream.close();
   return true;
}

// Reports nothing itself; a caller learns of a parse error through getErrorDesc.
void SimXMLDocument::parse(const char* text)
{
   reset();
   if (mDocument)
   {
      mDocument->parse(text);
   }
}

const char* SimXMLDocument::getErrorDesc() const
{
   if (!mDocument)
   {
      return "No document";
   }
   return mDocument->error() ? mDocument->errorDesc() : "";
}

void SimXMLDocument::clearError()
{
   if (mDocument)
   {
      mDocument->clearError();
   }
}

TiXmlElement* SimXMLDocument::currentElement() const
{
   return mElementStack.empty() ? nullptr : mElementStack.last();
}

// A null entry on top of the stack gives null, not the document. A push after nextSiblingElement
// has run out therefore fails instead of landing at the top level.
TiXmlNode* SimXMLDocument::parentNode() const
{
   if (mElementStack.empty())
   {
      return mDocument;
   }
   return currentElement();
}

// ---- The element stack --------------------------------------------------------------------------

bool SimXMLDocument::pushFirstChildElement(const char* name)
{
   // The cursor belongs to the element that was current, so it is cleared even when the push then
   // fails.
   mAttributeCursor = nullptr;
   TiXmlNode* parent = parentNode();
   TiXmlElement* element = parent ? parent->firstChildElement(name) : nullptr;
   if (!element)
   {
      // The stack is unchanged on failure, so only a successful push may be matched by popElement.
      return false;
   }
   mElementStack.push_back(element);
   return true;
}

// Counts child elements from zero and ignores text and comments between them. In <a>x<b/><c/></a>
// with a current, index 1 pushes c and index 2 returns false with the stack unchanged. A negative
// index skips the loop and pushes the first child element.
bool SimXMLDocument::pushChildElement(S32 index)
{
   mAttributeCursor = nullptr;
   TiXmlNode* parent = parentNode();
   TiXmlElement* element = parent ? parent->firstChildElement() : nullptr;
   for (S32 i = 0; element && i < index; i++)
   {
      element = element->nextSiblingElement();
   }
   if (!element)
   {
      return false;
   }
   mElementStack.push_back(element);
   return true;
}

// Replaces the top entry instead of pushing, so the depth stays the same and a walk over siblings
// needs one popElement at its end.
bool SimXMLDocument::nextSiblingElement(const char* name)
{
   mAttributeCursor = nullptr;
   TiXmlElement* element = currentElement();
   if (!element)
   {
      return false;
   }
   // Stored even when null: the entry then marks the end of the walk, further calls return false,
   // and popElement is still needed to get back to the parent.
   mElementStack.last() = element->nextSiblingElement(name);
   return mElementStack.last() != nullptr;
}

// The value of an element node is its tag name; the text inside it comes from getText.
const char* SimXMLDocument::elementValue() const
{
   const TiXmlElement* element = currentElement();
   return element ? element->value().c_str() : "";
}

// An empty stack is left as it is, so a surplus pop does no harm.
void SimXMLDocument::popElement()
{
   if (!mElementStack.empty())
   {
      mElementStack.pop_back();
   }
}

// ---- Attributes ---------------------------------------------------------------------------------

const char* SimXMLDocument::attribute(const char* name) const
{
   const TiXmlElement* element = currentElement();
   return element ? element->attribute(name) : nullptr;
}

// Shared by the four methods below. Stepping past either end leaves the cursor null, and
// nextAttribute and prevAttribute then keep returning "" until firstAttribute or lastAttribute
// sets it again.
const char* SimXMLDocument::moveCursor(TiXmlAttribute* attribute)
{
   mAttributeCursor = attribute;
   return attribute ? attribute->name().c_str() : "";
}

const char* SimXMLDocument::firstAttribute()
{
   const TiXmlElement* element = currentElement();
   return moveCursor(element ? element->firstAttribute() : nullptr);
}

const char* SimXMLDocument::lastAttribute()
{
   const TiXmlElement* element = currentElement();
   return moveCursor(element ? element->lastAttribute() : nullptr);
}

const char* SimXMLDocument::nextAttribute()
{
   // Steps from the cursor, not from the current element, so after a pop it goes on through the
   // attributes of the element where the cursor was set.
   return moveCursor(mAttributeCursor ? mAttributeCursor->next() : nullptr);
}

const char* SimXMLDocument::prevAttribute()
{
   return moveCursor(mAttributeCursor ? mAttributeCursor->previous() : nullptr);
}

// Overwrites the value if the element already has the attribute; without a current element nothing
// happens.
void SimXMLDocument::setAttribute(const char* name, const char* value)
{
   if (TiXmlElement* element = currentElement())
   {
      element->setAttribute(name, value);
   }
}

// Looks the object up by the given text, sets "Name" on the current element and appends one
// "Property" child for each field that passes the filters. The children are appended without
// looking for earlier ones, so a second call on the same element adds a second set, while "Name"
// is just overwritten.
void SimXMLDocument::setObjectAttributes(const char* objectName)
{
   if (objectName[0] == '\0' || mElementStack.empty())
   {
      return;
   }
   SimObject* object = Sim::findObject(objectName);
   TiXmlElement* element = currentElement();
   if (!object || !element)
   {
      return;
   }
   // An object without a name still gets the attribute, with an empty value.
   element->setAttribute("Name", object->getName() ? object->getName() : "");

   const AbstractClassRep* rep = object->getClassRep();
   if (!rep)
   {
      return;
   }
   for (const AbstractClassRep::Field& field : rep->getFieldList())
   {
      // Only plain single values are written: entries with a negative type are skipped, and so are
      // arrays, because the read below fetches element 0 alone.
      if (field.type < 0 || field.elementCount != 1)
      {
         continue;
      }
      // The field's address is the object's address plus the registered offset, so the field list
      // must come from the object's own class.
      const char* data =
         Con::getData(field.type, reinterpret_cast<U8*>(object) + field.offset, 0, field.table);
      if (!data)
      {
         continue;
      }
      const TiXmlString text(data);
      // The object may refuse a field depending on its value. It is asked here with the plain text
      // and again below with the escaped text, which is what gets stored.
      if (!object->writeField(field.pFieldname, text.c_str()))
      {
         continue;
      }
      Vector<char> escaped;
      // Leaves room for four output characters for each input character and the terminating zero:
      // a value of 10 characters gets a buffer of 41.
      escaped.setSize(text.length() * 4 + 1);
      Con::expandEscapeString(escaped.address(), text.c_str());
      if (!object->writeField(field.pFieldname, escaped.address()))
      {
         continue;
      }
      const ConsoleBaseType* type = ConsoleBaseType::getType(field.type);
      TiXmlElement* property = new TiXmlElement("Property");
      property->setAttribute("name", field.pFieldname);
      // A type number without a registered type is written as "TypeString", so the attribute is
      // present in every property.
      property->setAttribute("type", type ? type->getTypeName() : "TypeString");
      property->setAttribute("data", escaped.address());
      // The tree takes ownership of the property here, so it must not be deleted separately.
      element->linkEndChild(property);
   }
}

// ---- Building -----------------------------------------------------------------------------------

void SimXMLDocument::pushNewElement(const char* name)
{
   // No parent means there is no document or the top entry is null; nothing is created then.
   if (TiXmlNode* parent = parentNode())
   {
      // linkEndChild returns the node it was given, as a TiXmlNode, and toElement turns it back
      // into the element pointer the stack holds.
      mElementStack.push_back(parent->linkEndChild(new TiXmlElement(name))->toElement());
   }
}

void SimXMLDocument::addNewElement(const char* name)
{
   if (!mDocument)
   {
      return;
   }
   // With fewer than two entries the stack holds no parent element, so the new element goes under
   // the document.
   if (mElementStack.size() < 2)
   {
      mElementStack.push_back(mDocument->linkEndChild(new TiXmlElement(name))->toElement());
      return;
   }
   // The entry below the top is the parent. With the stack a, b, adding c links c as the last
   // child of a and leaves the stack a, c; b stays in the tree.
   if (TiXmlElement* parent = mElementStack[mElementStack.size() - 2])
   {
      mElementStack.last() = parent->linkEndChild(new TiXmlElement(name))->toElement();
   }
}

// The declaration is appended like any other node. XML wants it at the very start, so call this on
// an empty document before adding elements or comments.
void SimXMLDocument::addHeader()
{
   if (mDocument)
   {
      mDocument->linkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
   }
}

// Goes to the end of the document whatever the current element is.
void SimXMLDocument::addComment(const char* text)
{
   if (mDocument)
   {
      TiXmlComment* comment = new TiXmlComment();
      comment->setValue(text);
      mDocument->linkEndChild(comment);
   }
}

// With an empty stack the index counts all top-level nodes, not only comments: after addHeader and
// addComment the comment is at index 1, and index 0 gives "" because the declaration is no
// comment.
const char* SimXMLDocument::readComment(S32 index)
{
   mAttributeCursor = nullptr;
   const TiXmlNode* node = nullptr;
   if (mElementStack.empty())
   {
      node = mDocument ? mDocument->firstChild() : nullptr;
      for (S32 i = 0; node && i < index; i++)
      {
         node = node->nextSibling();
      }
   }
   else
   {
      const TiXmlElement* element = currentElement();
      node = element ? element->firstChild() : nullptr;
      for (S32 i = 0; node && i < index; i++)
      {
         node = node->nextSiblingElement();
      }
   }
   return node && node->type() == TiXmlNode::COMMENT ? node->value().c_str() : "";
}

// Each call links a separate text node. getText reads only the first child, so text added after
// another child is not returned by it.
void SimXMLDocument::addText(const char* text)
{
   if (TiXmlElement* element = currentElement())
   {
      element->linkEndChild(new TiXmlText(TiXmlString(text)));
   }
}

const char* SimXMLDocument::firstChildText(S32 type) const
{
   const TiXmlElement* element = currentElement();
   const TiXmlNode* child = element ? element->firstChild() : nullptr;
   // Later children are not searched: with <a><b/>text</a> the first child is b, and the result
   // for TEXT is "".
   return child && child->type() == type ? child->value().c_str() : "";
}

const char* SimXMLDocument::getText() const
{
   return firstChildText(TiXmlNode::TEXT);
}

// Removes a single node, and only if it comes first. For <a>x<b/>y</a> the first call removes x; a
// second call finds b in front and leaves y alone.
void SimXMLDocument::removeText()
{
   TiXmlElement* element = currentElement();
   TiXmlNode* child = element ? element->firstChild() : nullptr;
   if (child && child->type() == TiXmlNode::TEXT)
   {
      // Deletes the node as well, so text obtained from it earlier must not be used any more.
      element->removeChild(child);
   }
}

// Links a node of its own kind, DATA, which getData finds and getText does not.
void SimXMLDocument::addData(const char* text)
{
   if (TiXmlElement* element = currentElement())
   {
      element->linkEndChild(new TiXmlData(TiXmlString(text)));
   }
}

const char* SimXMLDocument::getData() const
{
   return firstChildText(TiXmlNode::DATA);
}

// ---- Script methods -----------------------------------------------------------------------------

ConsoleMethod(SimXMLDocument, reset, void, 2, 2, "() Empties the document, the element stack and the cursor.")
{
   object->reset();
}

ConsoleMethod(SimXMLDocument, loadFile, S32, 3, 3, "(fileName) Loads the document; 1 on success, else 0.")
{
   return object->loadFile(argv[2]) ? 1 : 0;
}

ConsoleMethod(SimXMLDocument, saveFile, S32, 3, 3,
              "(fileName) Saves the document under the preferences directory; 1 on success, else 0.")
{
   return object->saveFile(argv[2]) ? 1 : 0;
}

ConsoleMethod(SimXMLDocument, parse, S32, 3, 3, "(txtXML) Empties the document and reads the text into it.")
{
   object->parse(argv[2]);
   // Returns 1 whether or not the text was well formed; scripts check getErrorDesc.
   return 1;
}

ConsoleMethod(SimXMLDocument, clear, void, 2, 2, "() Empties the document, the element stack and the cursor.")
{
   object->reset();
}

ConsoleMethod(SimXMLDocument, getErrorDesc, const char*, 2, 2, "() The description of the last error.")
{
   // The text belongs to the document, so scripts get a copy that does not depend on the tree's
   // later changes.
   return Con::copyToReturnBuffer(object->getErrorDesc());
}

ConsoleMethod(SimXMLDocument, clearError, void, 2, 2, "() Forgets the last error.")
{
   object->clearError();
}

ConsoleMethod(SimXMLDocument, pushFirstChildElement, bool, 3, 3,
              "(name) Pushes the first child element of that name (any name when empty).")
{
   return object->pushFirstChildElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, pushChildElement, bool, 3, 3, "(index) Pushes the child element at that index.")
{
   return object->pushChildElement(strToInt(argv[2]));
}

ConsoleMethod(SimXMLDocument, nextSiblingElement, bool, 3, 3,
              "(name) Replaces the current element by its next sibling element of that name.")
{
   return object->nextSiblingElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, elementValue, const char*, 2, 2, "() The current element's name.")
{
   return Con::copyToReturnBuffer(object->elementValue());
}

ConsoleMethod(SimXMLDocument, popElement, void, 2, 2, "() Returns to the parent element.")
{
   object->popElement();
}

ConsoleMethod(SimXMLDocument, attribute, const char*, 3, 3, "(attribute) The current element's attribute value.")
{
   const char* value = object->attribute(argv[2]);
   // A missing attribute and an empty one both come out as ""; attributeExists tells them apart.
   return value ? Con::copyToReturnBuffer(value) : "";
}

ConsoleMethod(SimXMLDocument, attributeF32, F32, 3, 3, "(attribute) The attribute value as a float.")
{
   const char* value = object->attribute(argv[2]);
   // A missing attribute is converted as an empty string, since the conversion needs a text to
   // read.
   return strToFloat(value ? value : "");
}

ConsoleMethod(SimXMLDocument, attributeS32, S32, 3, 3, "(attribute) The attribute value as an integer.")
{
   const char* value = object->attribute(argv[2]);
   return strToInt(value ? value : "");
}

ConsoleMethod(SimXMLDocument, attributeExists, bool, 3, 3, "(attribute) Whether the current element has it.")
{
   // Tests the pointer and not the text, so an attribute with an empty value counts as present.
   return object->attribute(argv[2]) != nullptr;
}

ConsoleMethod(SimXMLDocument, firstAttribute, const char*, 2, 2,
              "() Moves the cursor to the first attribute and returns its name.")
{
   return Con::copyToReturnBuffer(object->firstAttribute());
}

ConsoleMethod(SimXMLDocument, lastAttribute, const char*, 2, 2,
              "() Moves the cursor to the last attribute and returns its name.")
{
   return Con::copyToReturnBuffer(object->lastAttribute());
}

ConsoleMethod(SimXMLDocument, nextAttribute, const char*, 2, 2,
              "() Moves the cursor to the next attribute and returns its name.")
{
   return Con::copyToReturnBuffer(object->nextAttribute());
}

ConsoleMethod(SimXMLDocument, prevAttribute, const char*, 2, 2,
              "() Moves the cursor to the previous attribute and returns its name.")
{
   return Con::copyToReturnBuffer(object->prevAttribute());
}

ConsoleMethod(SimXMLDocument, setAttribute, void, 4, 4,
              "(attributeName, attributeValue) Sets an attribute of the current element.")
{
   object->setAttribute(argv[2], argv[3]);
}

ConsoleMethod(SimXMLDocument, setObjectAttributes, void, 3, 3,
              "(object) Writes the object's name and fields into the current element.")
{
   object->setObjectAttributes(argv[2]);
}

ConsoleMethod(SimXMLDocument, pushNewElement, void, 3, 3, "(name) Appends a new child element and pushes it.")
{
   object->pushNewElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, addNewElement, void, 3, 3,
              "(name) Appends a new sibling of the current element and makes it current.")
{
   object->addNewElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, addHeader, void, 2, 2, "() Appends the XML declaration to the document.")
{
   object->addHeader();
}

ConsoleMethod(SimXMLDocument, addComment, void, 3, 3, "(comment) Appends a comment to the document.")
{
   object->addComment(argv[2]);
}

ConsoleMethod(SimXMLDocument, readComment, const char*, 3, 3, "(index) The text of the comment at that index.")
{
   return Con::copyToReturnBuffer(object->readComment(strToInt(argv[2])));
}

ConsoleMethod(SimXMLDocument, addText, void, 3, 3, "(text) Appends text to the current element.")
{
   object->addText(argv[2]);
}

ConsoleMethod(SimXMLDocument, getText, const char*, 2, 2, "() The current element's text.")
{
   return Con::copyToReturnBuffer(object->getText());
}

ConsoleMethod(SimXMLDocument, removeText, void, 2, 2, "() Removes the current element's text.")
{
   object->removeText();
}

ConsoleMethod(SimXMLDocument, addData, void, 3, 3, "(text) Appends a data section to the current element.")
{
   object->addData(argv[2]);
}

ConsoleMethod(SimXMLDocument, getData, const char*, 2, 2, "() The current element's data section.")
{
   return Con::copyToReturnBuffer(object->getData());
}

// Each ConsoleMethod above has its line here, in the same order; a method added above needs one
// too.
void registerSimXMLDocument()
{
   ConsoleDeclareClass(SimXMLDocument);
   ConsoleDeclareMethod(SimXMLDocument, reset);
   ConsoleDeclareMethod(SimXMLDocument, loadFile);
   ConsoleDeclareMethod(SimXMLDocument, saveFile);
   ConsoleDeclareMethod(SimXMLDocument, parse);
   ConsoleDeclareMethod(SimXMLDocument, clear);
   ConsoleDeclareMethod(SimXMLDocument, getErrorDesc);
   ConsoleDeclareMethod(SimXMLDocument, clearError);
   ConsoleDeclareMethod(SimXMLDocument, pushFirstChildElement);
   ConsoleDeclareMethod(SimXMLDocument, pushChildElement);
   ConsoleDeclareMethod(SimXMLDocument, nextSiblingElement);
   ConsoleDeclareMethod(SimXMLDocument, elementValue);
   ConsoleDeclareMethod(SimXMLDocument, popElement);
   ConsoleDeclareMethod(SimXMLDocument, attribute);
   ConsoleDeclareMethod(SimXMLDocument, attributeF32);
   ConsoleDeclareMethod(SimXMLDocument, attributeS32);
   ConsoleDeclareMethod(SimXMLDocument, attributeExists);
   ConsoleDeclareMethod(SimXMLDocument, firstAttribute);
   ConsoleDeclareMethod(SimXMLDocument, lastAttribute);
   ConsoleDeclareMethod(SimXMLDocument, nextAttribute);
   ConsoleDeclareMethod(SimXMLDocument, prevAttribute);
   ConsoleDeclareMethod(SimXMLDocument, setAttribute);
   ConsoleDeclareMethod(SimXMLDocument, setObjectAttributes);
   ConsoleDeclareMethod(SimXMLDocument, pushNewElement);
   ConsoleDeclareMethod(SimXMLDocument, addNewElement);
   ConsoleDeclareMethod(SimXMLDocument, addHeader);
   ConsoleDeclareMethod(SimXMLDocument, addComment);
   ConsoleDeclareMethod(SimXMLDocument, readComment);
   ConsoleDeclareMethod(SimXMLDocument, addText);
   ConsoleDeclareMethod(SimXMLDocument, getText);
   ConsoleDeclareMethod(SimXMLDocument, removeText);
   ConsoleDeclareMethod(SimXMLDocument, addData);
   ConsoleDeclareMethod(SimXMLDocument, getData);
}
