#pragma once
// Small helpers for XML document tests: text in, tree or printed text out.

#include "persistence/xmlDocument.h"
#include "support/memoryStream.h"

#include <string>

// The document printed as the writer prints it to a stream.
inline std::string printed(const TiXmlBase& node, U32 depth = 0)
{
   MemoryStream stream;
   node.streamPrint(stream, depth);
   return stream.bytes();
}

// The document's nodes in a compact outline: element names with their attributes and children
// in brackets, other nodes by kind and value.
inline std::string outline(const TiXmlNode* node)
{
   static const char* const Kinds[] = {"doc", "", "comment", "unknown", "text", "data", "decl"};
   std::string out;
   for (const TiXmlNode* child = node->firstChild(); child; child = child->nextSibling())
   {
      if (!out.empty())
      {
         out += " ";
      }
      if (child->type() == TiXmlNode::ELEMENT)
      {
         out += child->value().c_str();
         const TiXmlElement* element = static_cast<const TiXmlElement*>(child);
         for (const TiXmlAttribute* a = element->firstAttribute(); a; a = a->next())
         {
            out += std::string(" @") + a->name().c_str() + "=" + a->value().c_str();
         }
         if (child->firstChild())
         {
            out += "[" + outline(child) + "]";
         }
      }
      else
      {
         out += std::string(Kinds[child->type()]) + "(" +
                std::string(child->value().c_str(), child->value().length()) + ")";
      }
   }
   return out;
}
