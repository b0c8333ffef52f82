// The console's description of itself: every namespace printed as declarations with
// documentation comments, one console line at a time, for a documentation tool to read.

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "platform/platformString.h"

namespace
{
   // Indexed directly by a member's mType, so the order must follow the member type values.
   // printNamespaceMembers passes only script functions and native kinds to printMember, which
   // keeps group markers away from this table.
   const char* const ReturnTypeNames[] = {"Script", "string", "int", "float", "void", "bool"};

   // One state serves a whole dump and is handed on by reference, so the group flag and the tag
   // carry over from one namespace to the next.
   struct DumpState
   {
      bool dumpScript;
      bool dumpEngine;
      // Group markers alternate between opening and closing a group.
      bool groupOpen;
      // The tag of the documentation line last read; a line without one keeps it, even into the
      // next class's text.
      char docTag[6];
   };

   bool isBlank(char c)
   {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r';
   }

   // Relies on the callback types being numbered without a gap, with the string type first and the
   // bool type last.
   bool isNativeKind(S32 type)
   {
      return type >= Namespace::Member::StringCallbackType && type <= Namespace::Member::BoolCallbackType;
   }

   // Splits the usage text into an argument list and a description, then prints both as a
   // declaration with an empty body. For "(funcName) Whether it exists." the arguments are
   // "funcName" and the description is the rest after the closing parenthesis. A null usage counts
   // as empty and yields a declaration without arguments or comment.
   void printMember(const Namespace::Member* member)
   {
      const char* usage = member->mUsage != nullptr ? member->mUsage : "";
      const char* open = strFindChar(usage, '(');
      const char* close = strFindChar(usage, ')');
      const char* dot = strFindChar(usage, '.');
      // The three positions found above stay valid, because only the start of the same text moves
      // here.
      while (*usage == ' ' || *usage == '\t')
      {
         usage++;
      }

      const char* arguments = "";
      S32 argumentLength = 0;
      const char* description = usage;
      const bool closesAfterOpening = open != nullptr && close != nullptr && open < close;
      const char* named = strFindSubstring(usage, member->mFunctionName);
      if (*usage == '(')
      {
         if (close != nullptr)
         {
            arguments = usage + 1;
            argumentLength = S32(close - arguments);
            description = close + 1;
         }
         else
         {
            // A list that never closes gives neither arguments nor a description; the member is
            // still declared.
            description = "";
         }
      }
      else if (closesAfterOpening && ((dot != nullptr && dot < open) || (named != nullptr && named < open)))
      {
         // The text opens with a call pattern such as "obj.method(a, b) Does it.": a dot or the
         // member's own name stands before the parenthesis. Without either, parentheses are taken
         // as part of the prose and the whole usage becomes the description.
         arguments = open + 1;
         argumentLength = S32(close - arguments);
         description = close + 1;
      }

      // A usage written as a declaration, "name(a);", leaves just ";" behind, which is not worth a
      // comment of its own.
      if (description[0] != '\0' && description[0] != ';')
      {
         Con::print("   /*! %s */", description);
      }
      Con::print("   %s%s %s(%.*s) {}", "virtual ", ReturnTypeNames[member->mType], member->mFunctionName,
                 argumentLength, arguments);
   }

   void printGroupMarker(const Namespace::Member* marker, DumpState& state)
   {
      // Markers are told apart by alternation alone, so they have to come in pairs; the flag is
      // not reset between namespaces.
      state.groupOpen = !state.groupOpen;
      if (!state.groupOpen)
      {
         Con::print("   /// @}");
         return;
      }
      Con::print("   /*! @name %s", marker->cb.mGroupName);
      if (marker->mUsage != nullptr)
      {
         Con::print("   ");
         Con::print("   %s", marker->mUsage);
      }
      Con::print("   @{ */");
   }

   void printNamespaceMembers(const Namespace* ns, DumpState& state)
   {
      for (const Namespace::Member* member = ns->getMembers(); member; member = member->mNext)
      {
         if (member->mType == Namespace::Member::ScriptFunctionType)
         {
            if (state.dumpScript)
            {
               printMember(member);
            }
         }
         else if (member->mType == Namespace::Member::GroupMarker)
         {
            if (state.dumpEngine)
            {
               printGroupMarker(member, state);
            }
         }
         else if (isNativeKind(member->mType) && state.dumpEngine)
         {
            printMember(member);
         }
      }
   }

   // Prints the text line by line but drops the lines under a "field" tag, which printFieldNotes
   // turns into declarations. Of "@brief A", "@field int x Size", "more" and "@note B" on four
   // lines, the first and last are printed: "more" has no tag and falls under the "field" before
   // it.
   void printDocumentationLines(const char* text, DumpState& state)
   {
      Con::print("/*!");
      const char* line = text;
      while (true)
      {
         const char* end = strFindChar(line, '\n');
         const S32 length = end != nullptr ? S32(end - line) : S32(strLength(line));
         for (S32 i = 0; i < length; i++)
         {
            if (line[i] == '@' || line[i] == '\\')
            {
               // At most five characters are kept, which leaves room for the terminator in docTag;
               // a marker at the very end of a line gives an empty tag. The break below makes the
               // first marker of a line decide.
               const S32 tagLength = length - i - 1 < 5 ? length - i - 1 : 5;
               strCopyN(state.docTag, line + i + 1, dsize_t(tagLength));
               state.docTag[tagLength] = '\0';
               break;
            }
         }
         if (strCompare(state.docTag, "field") != 0)
         {
            Con::print("%.*s", length, line);
         }
         if (end == nullptr)
         {
            break;
         }
         line = end + 1;
      }
      Con::print(" */");
   }

   // Opens a block that the caller must close with "};". A null className opens the global
   // namespace instead of a class, and a null parentName leaves out the base class.
   void printClassHeader(const char* className, const char* parentName, const char* docs, bool stub,
                         DumpState& state)
   {
      if (stub)
      {
         Con::print("/// Stub class");
         Con::print("/// ");
         Con::print("/// @note This is a stub class to ensure a proper class hierarchy. No ");
         Con::print("///       information was available for this class.");
      }
      if (docs != nullptr)
      {
         printDocumentationLines(docs, state);
      }
      if (className == nullptr)
      {
         Con::print("namespace Global {");
         return;
      }
      if (parentName != nullptr)
      {
         Con::print("class  %s : public %s {", className, parentName);
      }
      else
      {
         Con::print("class  %s {", className);
      }
      Con::print("  public:");
   }

   // Unlike the members' group markers, field groups have separate start and end types, so no
   // state is needed. A field whose type number has no console type is still listed, as
   // "<unknown>".
   void printClassFields(const AbstractClassRep* rep)
   {
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      for (U32 i = 0; i < fields.size(); i++)
      {
         const AbstractClassRep::Field& field = fields[i];
         if (field.type == AbstractClassRep::StartGroupFieldType)
         {
            Con::print("   /*! @name %s", field.pGroupname);
            if (field.pFieldDocs != nullptr)
            {
               Con::print("   ");
               Con::print("   %s", field.pFieldDocs);
            }
            Con::print("   @{ */");
            continue;
         }
         if (field.type == AbstractClassRep::EndGroupFieldType)
         {
            Con::print("   /// @}");
            continue;
         }
         const bool deprecated = field.type == AbstractClassRep::DeprecatedFieldType;
         Con::print("   /*!");
         if (field.pFieldDocs != nullptr)
         {
            Con::print("   %s", field.pFieldDocs);
            Con::print("   ");
         }
         if (deprecated)
         {
            Con::print(
               "   @deprecated This member is deprecated, which means that its value is always undefined.");
         }
         Con::print("    */");
         // A deprecated field carries a marker in place of a real type, so no console type is
         // looked up for it.
         const ConsoleBaseType* type = deprecated ? nullptr : ConsoleBaseType::getType(field.type);
         const char* typeName = deprecated        ? "deprecated"
                                : type != nullptr ? type->typeDisplayName()
                                                  : "<unknown>";
         Con::print("   %s %s;", typeName, field.pFieldname);
      }
   }

   // One word at text after its leading blanks; text moves past it.
   void readWord(const char*& text, const char*& word, S32& length)
   {
      while (isBlank(*text))
      {
         text++;
      }
      word = text;
      while (*text != '\0' && !isBlank(*text))
      {
         text++;
      }
      // At the end of the text the word is empty and its length 0.
      length = S32(text - word);
   }

   // The "@field type name description" notes of a script class's documentation.
   void printFieldNotes(const char* usage)
   {
      // Limits the printed description only; the scan still moves past the whole of it.
      constexpr S32 MaxDescription = 1023;
      const char* walk = usage;
      while (true)
      {
         walk += strSpanExcluding(walk, "@\\");
         if (*walk == '\0')
         {
            break;
         }
         walk++;
         if (strCompareN(walk, "field", 5) != 0)
         {
            // walk already stands behind the marker, so the search goes on from there and cannot
            // find the same one again.
            continue;
         }
         walk += 5;
         const char* type;
         const char* name;
         S32 typeLength;
         S32 nameLength;
         readWord(walk, type, typeLength);
         readWord(walk, name, nameLength);
         while (isBlank(*walk))
         {
            walk++;
         }
         const char* description = walk;
         // A description runs to the next marker or the end of the text, across line breaks.
         // "@field int count How many. @note" gives the type "int", the name "count" and, once the
         // trailing blank is trimmed, "How many.".
         S32 length = S32(strSpanExcluding(description, "@\\"));
         walk = description + length;
         if (length > MaxDescription)
         {
            length = MaxDescription;
         }
         while (length > 0 && isBlank(description[length - 1]))
         {
            length--;
         }
         Con::print("   /*!");
         Con::print("   %.*s", length, description);
         Con::print("    */");
         Con::print("   %.*s %.*s;", typeLength, type, nameLength, name);
      }
   }

   // With native false it looks for script functions. Group markers count as neither kind.
   bool hasMemberOfKind(const Namespace* ns, bool native)
   {
      for (const Namespace::Member* member = ns->getMembers(); member; member = member->mNext)
      {
         if (native ? isNativeKind(member->mType) : member->mType == Namespace::Member::ScriptFunctionType)
         {
            return true;
         }
      }
      return false;
   }

   bool contains(const Vector<Namespace*>& list, const Namespace* ns)
   {
      for (U32 i = 0; i < list.size(); i++)
      {
         if (list[i] == ns)
         {
            return true;
         }
      }
      return false;
   }

   // Every namespace after its parent; package namespaces are left out.
   void orderParentsFirst(Vector<Namespace*>& order)
   {
      Vector<Namespace*> chain;
      for (Namespace* ns = Namespace::first(); ns; ns = ns->getNext())
      {
         chain.clear();
         // The climb ends at a namespace already placed, whose ancestors were handled with it, or
         // at one already in this chain, which stops a circle of parents. Package namespaces are
         // climbed through but not collected.
         for (Namespace* walk = ns; walk && !contains(order, walk) && !contains(chain, walk);
              walk = walk->getParent())
         {
            if (walk->getPackage() == nullptr)
            {
               chain.push_back(walk);
            }
         }
         // The chain runs from child to ancestor, so it is added backwards: with B placed, D below
         // C below B gives the chain D, C and adds C, then D. Counting down to 1 keeps the
         // unsigned index from wrapping.
         for (U32 i = chain.size(); i > 0; i--)
         {
            order.push_back(chain[i - 1]);
         }
      }
   }

   void dumpClasses(DumpState& state)
   {
      Namespace::clearLookupCache();
      Vector<Namespace*> order;
      orderParentsFirst(order);

      for (U32 i = 0; i < order.size(); i++)
      {
         const Namespace* ns = order[i];
         // The namespace without a name is left to dumpFunctions.
         if (ns->getName() == nullptr)
         {
            continue;
         }
         // With one kind switched off, a namespace needs a member of the other kind to be printed.
         // One without members, be it a class with fields alone or a stub, therefore appears only
         // when both kinds are on.
         if ((!state.dumpScript && !hasMemberOfKind(ns, true)) ||
             (!state.dumpEngine && !hasMemberOfKind(ns, false)))
         {
            continue;
         }
         const char* parentName = ns->getParent() != nullptr ? ns->getParent()->getName() : nullptr;
         if (ns->getMembers() != nullptr || ns->getClassRep() != nullptr)
         {
            printClassHeader(ns->getName(), parentName, ns->getUsage(), false, state);
            printNamespaceMembers(ns, state);
            if (state.dumpEngine && ns->getClassRep() != nullptr)
            {
               printClassFields(ns->getClassRep());
            }
            if (state.dumpScript && ns->getUsage() != nullptr)
            {
               printFieldNotes(ns->getUsage());
            }
            Con::print("};");
         }
         else if (ns->getParent() != nullptr)
         {
            // Nothing is known of this namespace but its parent; the stub keeps the chain of base
            // classes whole for the classes below it.
            printClassHeader(ns->getName(), parentName, nullptr, true, state);
            Con::print("};");
         }
      }
   }

   // Prints the global namespace and all its parents into one block, with the same state
   // throughout.
   void dumpFunctions(DumpState& state)
   {
      printClassHeader(nullptr, nullptr, nullptr, false, state);
      for (const Namespace* ns = Namespace::global(); ns; ns = ns->getParent())
      {
         printNamespaceMembers(ns, state);
      }
      Con::print("};");
   }

   DumpState readDumpArguments(S32 argc, const char** argv)
   {
      // argv[0] is the command's name, so a count of 1 means no arguments, and a missing argument
      // counts as true without argv being read. With one argument "false", argc is 2: script
      // members are off and engine members stay on.
      return DumpState{argc < 2 || strToBool(argv[1]), argc < 3 || strToBool(argv[2]), false, ""};
   }
}

ConsoleFunction(
   dumpConsoleClasses, void, 1, 3,
   "(bool dumpScript = true, bool dumpEngine = true) dumps all declared console classes to the console.")
{
   DumpState state = readDumpArguments(argc, argv);
   dumpClasses(state);
}

ConsoleFunction(
   dumpConsoleFunctions, void, 1, 3,
   "(bool dumpScript = true, bool dumpEngine = true) Dumps all declared console functions to the "
   "console.")
{
   DumpState state = readDumpArguments(argc, argv);
   dumpFunctions(state);
}

void registerConsoleDocFunctions()
{
   // Begin and end must stay paired, since printGroupMarker knows an opening marker from a closing
   // one only by their order.
   ConsoleGroupBegin(ConsoleDoc, "Console self-documentation functions. These output psuedo C++ suitable for "
                                 "feeeding through Doxygen or another auto documentation tool.");
   ConsoleDeclare(dumpConsoleClasses);
   ConsoleDeclare(dumpConsoleFunctions);
   ConsoleGroupEnd(ConsoleDoc);
}
