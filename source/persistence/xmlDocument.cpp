// The tree of an XML document: links between nodes, attributes, clones, and the document's load,
// save and error state.

#include "persistence/xmlDocument.h"

#include "core/fileStream.h"
#include "core/tVector.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

namespace
{
   // Indexed by error code, so the order must follow the enum. A missing text would leave a null
   // entry at the end.
   const char* const ErrorDescriptions[TiXmlDocument::TIXML_ERROR_STRING_COUNT] = {
      "No error",
      "Error",
      "Failed to open file",
      "Memory allocation failed.",
      "Error parsing Element.",
      "Failed to read Element name",
      "Error reading Element value.",
      "Error reading Attributes.",
      "Error: empty tag.",
      "Error reading end tag.",
      "Error parsing Unknown.",
      "Error parsing Comment.",
      "Error parsing CDATA.",
      "Error parsing Declaration.",
      "Error document empty.",
   };

   // An empty value matches nothing, whereas matchesElement below takes an empty name to mean any
   // element.
   bool matchesValue(const TiXmlNode* node, const char* value)
   {
      return value[0] != '\0' && node->value() == value;
   }

   bool matchesElement(const TiXmlNode* node, const char* name)
   {
      return node->type() == TiXmlNode::ELEMENT && (name[0] == '\0' || node->value() == name);
   }
}

// ---- Nodes --------------------------------------------------------------------------------------

TiXmlNode::~TiXmlNode()
{
   // Deletes the children, whose destructors delete theirs, so deleting a node frees its whole
   // subtree.
   clear();
}

// Looks at direct children of every kind, not only elements, and does not descend.
TiXmlNode* TiXmlNode::firstChild(const char* value) const
{
   for (TiXmlNode* node = mFirstChild; node; node = node->mNext)
   {
      if (matchesValue(node, value))
      {
         return node;
      }
   }
   return nullptr;
}

TiXmlNode* TiXmlNode::nextSibling(const char* value) const
{
   for (TiXmlNode* node = mNext; node; node = node->mNext)
   {
      if (matchesValue(node, value))
      {
         return node;
      }
   }
   return nullptr;
}

TiXmlElement* TiXmlNode::firstChildElement(const char* name) const
{
   for (TiXmlNode* node = mFirstChild; node; node = node->mNext)
   {
      if (matchesElement(node, name))
      {
         return node->toElement();
      }
   }
   return nullptr;
}

// Starts after this node, so repeated calls on each result visit every matching sibling once.
TiXmlElement* TiXmlNode::nextSiblingElement(const char* name) const
{
   for (TiXmlNode* node = mNext; node; node = node->mNext)
   {
      if (matchesElement(node, name))
      {
         return node->toElement();
      }
   }
   return nullptr;
}

// Takes ownership of a node that has no parent yet; linking one node twice would corrupt both
// child lists. Returns the same node, so that callers can go on with it.
TiXmlNode* TiXmlNode::linkEndChild(TiXmlNode* node)
{
   AssertFatal(node->mParent == nullptr, "TiXmlNode::linkEndChild - the node already has a parent.");
   node->mParent = this;
   node->mPrev = mLastChild;
   node->mNext = nullptr;
   if (mLastChild)
   {
      mLastChild->mNext = node;
   }
   else
   {
      mFirstChild = node;
   }
   mLastChild = node;
   return node;
}

// Links a deep copy, so the caller keeps its own node.
TiXmlNode* TiXmlNode::insertEndChild(const TiXmlNode& node)
{
   return linkEndChild(node.clone());
}

// Unlinks the child and deletes it with its subtree. Each link has two cases: removing b from a,
// b, c joins a and c, while removing the first or last child moves the parent's own end pointer. A
// node of another parent is refused, as its neighbours belong to a different list.
bool TiXmlNode::removeChild(TiXmlNode* node)
{
   AssertFatal(node->mParent == this, "TiXmlNode::removeChild - the node is not a child of this node.");
   if (node->mParent != this)
   {
      return false;
   }
   (node->mPrev ? node->mPrev->mNext : mFirstChild) = node->mNext;
   (node->mNext ? node->mNext->mPrev : mLastChild) = node->mPrev;
   delete node;
   return true;
}

void TiXmlNode::clear()
{
   TiXmlNode* node = mFirstChild;
   while (node)
   {
      // The link must be read before the delete frees the node.
      TiXmlNode* next = node->mNext;
      delete node;
      node = next;
   }
   // The loop does not unlink the children one by one, so the ends must be reset or they would
   // point at freed nodes.
   mFirstChild = nullptr;
   mLastChild = nullptr;
}

TiXmlElement* TiXmlNode::toElement()
{
   return mType == ELEMENT ? static_cast<TiXmlElement*>(this) : nullptr;
}

// Appends in order, so the copies keep the sequence of the originals; each clone copies its own
// children in turn.
void TiXmlNode::cloneChildrenInto(TiXmlNode* target) const
{
   for (TiXmlNode* node = mFirstChild; node; node = node->mNext)
   {
      target->linkEndChild(node->clone());
   }
}

// ---- Attributes ---------------------------------------------------------------------------------

TiXmlAttribute* TiXmlAttribute::next() const
{
   // The attributes form a ring closed by the set's sentinel, and reaching it means the end. The
   // attribute must be in a set, because remove leaves its links null.
   return mNext->mSentinel ? nullptr : mNext;
}

TiXmlAttribute* TiXmlAttribute::previous() const
{
   return mPrev->mSentinel ? nullptr : mPrev;
}

// An empty set is a sentinel linked to itself, so add and remove need no special case for the
// first or last attribute.
TiXmlAttributeSet::TiXmlAttributeSet()
{
   mSentinel.mSentinel = true;
   mSentinel.mNext = &mSentinel;
   mSentinel.mPrev = &mSentinel;
}

TiXmlAttributeSet::~TiXmlAttributeSet()
{
   while (mSentinel.mNext != &mSentinel)
   {
      TiXmlAttribute* attribute = mSentinel.mNext;
      // Unlinking moves the sentinel's next link on, so the loop always takes the current first
      // attribute and ends when the ring is empty.
      remove(attribute);
      delete attribute;
   }
}

TiXmlAttribute* TiXmlAttributeSet::find(const TiXmlString& name) const
{
   for (TiXmlAttribute* attribute = first(); attribute; attribute = attribute->next())
   {
      if (attribute->mName == name)
      {
         return attribute;
      }
   }
   return nullptr;
}

// Inserts just before the sentinel, which is the end of the order, and takes ownership. The name
// must be new; setAttribute checks that first.
void TiXmlAttributeSet::add(TiXmlAttribute* attribute)
{
   AssertFatal(!find(attribute->mName), "TiXmlAttributeSet::add - the attribute is already in the set.");
   attribute->mNext = &mSentinel;
   attribute->mPrev = mSentinel.mPrev;
   // Needs the old last attribute, so it must run before the sentinel's previous link is changed.
   mSentinel.mPrev->mNext = attribute;
   mSentinel.mPrev = attribute;
}

// Only unlinks; the attribute still exists and the caller must delete it.
void TiXmlAttributeSet::remove(TiXmlAttribute* attribute)
{
   attribute->mPrev->mNext = attribute->mNext;
   attribute->mNext->mPrev = attribute->mPrev;
   attribute->mNext = nullptr;
   attribute->mPrev = nullptr;
}

// ---- Elements and the other kinds ---------------------------------------------------------------

TiXmlElement::TiXmlElement(const char* name) : TiXmlNode(ELEMENT)
{
   setValue(name);
}

const char* TiXmlElement::attribute(const char* name) const
{
   const TiXmlAttribute* found = mAttributes.find(TiXmlString(name));
   return found ? found->value().c_str() : nullptr;
}

void TiXmlElement::setAttribute(const char* name, const char* value)
{
   setAttribute(new TiXmlAttribute(TiXmlString(name), TiXmlString(value)));
}

// Takes ownership of the argument. For a known name the existing attribute gets the new value and
// the argument is deleted, so its place in the order and pointers to it, such as a cursor, stay
// valid.
void TiXmlElement::setAttribute(TiXmlAttribute* attribute)
{
   if (TiXmlAttribute* existing = mAttributes.find(attribute->name()))
   {
      existing->setValue(attribute->value());
      delete attribute;
      return;
   }
   mAttributes.add(attribute);
}

// The copy is complete with attributes and children but has no parent, ready for linkEndChild.
TiXmlNode* TiXmlElement::clone() const
{
   TiXmlElement* copy = new TiXmlElement("");
   copy->setValue(value());
   for (const TiXmlAttribute* attribute = firstAttribute(); attribute; attribute = attribute->next())
   {
      copy->setAttribute(new TiXmlAttribute(attribute->name(), attribute->value()));
   }
   cloneChildrenInto(copy);
   return copy;
}

TiXmlNode* TiXmlComment::clone() const
{
   TiXmlComment* copy = new TiXmlComment();
   copy->setValue(value());
   return copy;
}

TiXmlNode* TiXmlUnknown::clone() const
{
   TiXmlUnknown* copy = new TiXmlUnknown();
   copy->setValue(value());
   return copy;
}

TiXmlNode* TiXmlText::clone() const
{
   return new TiXmlText(value());
}

TiXmlNode* TiXmlData::clone() const
{
   return new TiXmlData(value());
}

TiXmlDeclaration::TiXmlDeclaration(const char* version, const char* encoding, const char* standalone)
    : TiXmlNode(DECLARATION), mVersion(version), mEncoding(encoding), mStandalone(standalone)
{
}

TiXmlNode* TiXmlDeclaration::clone() const
{
   TiXmlDeclaration* copy = new TiXmlDeclaration();
   copy->mVersion = mVersion;
   copy->mEncoding = mEncoding;
   copy->mStandalone = mStandalone;
   return copy;
}

// ---- Documents ----------------------------------------------------------------------------------

const char* TiXmlDocument::errorDescription(S32 code)
{
   // A code outside the table gives "" instead of reading past its ends.
   return code >= 0 && code < TIXML_ERROR_STRING_COUNT ? ErrorDescriptions[code] : "";
}

void TiXmlDocument::setError(S32 code)
{
   mError = true;
   mErrorId = code;
   mErrorDesc = errorDescription(code);
}

void TiXmlDocument::clearError()
{
   mError = false;
   mErrorId = TIXML_NO_ERROR;
   mErrorDesc = "";
}

// The copy carries the error state along with the content.
TiXmlNode* TiXmlDocument::clone() const
{
   TiXmlDocument* copy = new TiXmlDocument();
   copy->setValue(value());
   copy->mError = mError;
   copy->mErrorId = mErrorId;
   copy->mErrorDesc = mErrorDesc;
   cloneChildrenInto(copy);
   return copy;
}

// Takes the file name as the document's value, reads the whole file into memory and parses it.
bool TiXmlDocument::loadFile(const char* fileName)
{
   setValue(fileName);
   FileStream stream;
   if (!stream.open(fileName, File::Read))
   {
      return false;
   }
   // The old content goes only once the file is open; a failed open leaves the children in place.
   clear();
   const U32 size = stream.getStreamSize();
   if (size == U32_MAX)
   {
      // No room for the terminating zero.
      return false;
   }
   Vector<char> text;
   text.setSize(size + 1);
   // The extra byte stays zero and ends the text for parse: a file of 10 bytes gets a buffer of
   // 11.
   memSet(text.address(), 0, size + 1);
   stream.read(size, text.address());
   stream.close();
   parse(text.address());
   return !error();
}

// Prints the tree from depth 0; opening and closing the stream is left to the caller.
bool TiXmlDocument::saveFile(Stream& stream) const
{
   streamPrint(stream, 0);
   return true;
}
