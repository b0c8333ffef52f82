/*
 * Drives the script compiler's stages from a test and turns what each produces into text: tokens
 * through describeToken, syntax trees through printTree, code words through disassemble. Trees
 * print in prefix form, with printStmt, printExpr and printList calling one another down the
 * nodes. compileToText chains parsing, code generation and disassembly. The lexer, parser and
 * compiler tables are reached through static calls, so the helpers restart or reset that shared
 * state before using it, and one run has to finish before the next begins.
 */
#include "support/scriptTestSupport.h"

#include "console/opcodes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
   // Spellings for the kinds that carry no value. describeToken handles the value-carrying ones
   // first and puts the "kw" or "op" prefix in front. A kind without a case here prints as "?", so
   // a new keyword or operator needs an entry.
   const char* tokenName(TokenKind kind)
   {
      switch (kind)
      {
         case TokenKind::Or:
            return "or";
         case TokenKind::Break:
            return "break";
         case TokenKind::Return:
            return "return";
         case TokenKind::Else:
            return "else";
         case TokenKind::While:
            return "while";
         case TokenKind::Do:
            return "do";
         case TokenKind::If:
            return "if";
         case TokenKind::For:
            return "for";
         case TokenKind::Continue:
            return "continue";
         case TokenKind::Function:
            return "function";
         case TokenKind::New:
            return "new";
         case TokenKind::Datablock:
            return "datablock";
         case TokenKind::Newmsg:
            return "newmsg";
         case TokenKind::Case:
            return "case";
         case TokenKind::SwitchText:
            return "switch$";
         case TokenKind::Switch:
            return "switch";
         case TokenKind::Default:
            return "default";
         case TokenKind::Package:
            return "package";
         case TokenKind::Namespace:
            return "namespace";
         case TokenKind::Equal:
            return "==";
         case TokenKind::NotEqual:
            return "!=";
         case TokenKind::GreaterEqual:
            return ">=";
         case TokenKind::LessEqual:
            return "<=";
         case TokenKind::LogicalAnd:
            return "&&";
         case TokenKind::LogicalOr:
            return "||";
         case TokenKind::ColonColon:
            return "::";
         case TokenKind::MinusMinus:
            return "--";
         case TokenKind::PlusPlus:
            return "++";
         case TokenKind::TextEqual:
            return "$=";
         case TokenKind::TextNotEqual:
            return "!$=";
         case TokenKind::ShiftLeft:
            return "<<";
         case TokenKind::ShiftRight:
            return ">>";
         case TokenKind::PlusAssign:
            return "+=";
         case TokenKind::MinusAssign:
            return "-=";
         case TokenKind::MulAssign:
            return "*=";
         case TokenKind::DivAssign:
            return "/=";
         case TokenKind::ModAssign:
            return "%=";
         case TokenKind::AndAssign:
            return "&=";
         case TokenKind::XorAssign:
            return "^=";
         case TokenKind::OrAssign:
            return "|=";
         case TokenKind::ShiftLeftAssign:
            return "<<=";
         case TokenKind::ShiftRightAssign:
            return ">>=";
         case TokenKind::Arrow:
            return "->";
         case TokenKind::ArrowArrow:
            return "-->";
         default:
            return "?";
      }
   }

   // Bytes below 32 and above 126 as \xHH, so expectations stay readable.
   std::string visible(const char* text)
   {
      std::string out;
      for (const char* c = text; *c; ++c)
      {
         // Where char is signed, a byte such as 0xE9 would widen to a negative int and lose its
         // two-digit form; as unsigned it prints \xE9.
         const unsigned char byte = static_cast<unsigned char>(*c);
         if (byte < 32 || byte > 126)
         {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            out += escaped;
         }
         else
         {
            out += *c;
         }
      }
      return out;
   }

   // "%g" keeps six significant digits and drops trailing zeros: 0.1234567 gives 0.123457 and 2.0
   // gives 2. Values that differ only beyond that print alike.
   std::string number(F64 value)
   {
      char text[64];
      std::snprintf(text, sizeof(text), "%g", value);
      return text;
   }

   // A null entry becomes "-", so that it still holds its place among the operands in a listing.
   std::string name(StringTableEntry entry)
   {
      return entry ? entry : "-";
   }

   // Serves plain binary expressions and compound assignments alike. The latter append "="
   // themselves, so OpFloatAdd shows as "+" in one and "+=" in the other.
   const char* opcodeSymbol(Opcode op)
   {
      switch (op)
      {
         case OpIntXor:
            return "^";
         case OpIntMod:
            return "%";
         case OpIntBitAnd:
            return "&";
         case OpIntBitOr:
            return "|";
         case OpIntShiftLeft:
            return "<<";
         case OpIntShiftRight:
            return ">>";
         case OpFloatEqual:
            return "==";
         case OpFloatNotEqual:
            return "!=";
         case OpFloatLess:
            return "<";
         case OpFloatGreater:
            return ">";
         case OpFloatLessEqual:
            return "<=";
         case OpFloatGreaterEqual:
            return ">=";
         case OpIntLogicalAnd:
            return "&&";
         case OpIntLogicalOr:
            return "||";
         case OpFloatAdd:
            return "+";
         case OpFloatSub:
            return "-";
         case OpFloatMul:
            return "*";
         case OpFloatDiv:
            return "/";
         default:
            return "?";
      }
   }

   // Declared ahead because the printers are mutually recursive: printObject goes through
   // printList and printStmt, which come back to printExpr.
   std::string printExpr(const ExprNode* node);

   std::string printList(const StmtNode* list, const char* separator);

   // Every argument brings its own leading space, so the result can follow a name directly and is
   // empty when there are no arguments. The links are typed as statements and the cast is
   // unchecked, so the list must hold only expressions.
   std::string printArgs(const ExprNode* args)
   {
      std::string out;
      for (const StmtNode* arg = args; arg; arg = arg->next)
      {
         out += " " + printExpr(static_cast<const ExprNode*>(arg));
      }
      return out;
   }

   // The index is an expression of its own; a null one leaves the bare name, as in "$a" against
   // "$a[1]".
   std::string printTarget(const char* varName, const ExprNode* index)
   {
      return std::string(varName) + (index ? "[" + printExpr(index) + "]" : "");
   }

   std::string printField(const char* field, const ExprNode* index)
   {
      return std::string(field) + (index ? "[" + printExpr(index) + "]" : "");
   }

   std::string printObject(const ObjectDeclNode* node)
   {
      // The datablock flag is tested first and wins if both flags are set.
      std::string out = node->isDatablock ? "(datablock " : node->isMessage ? "(newmsg " : "(new ";
      out += printExpr(node->className) + " ";
      // Brackets tell an internal name from an ordinary one. A null name prints as "<?>", the
      // fallback of printExpr.
      out += node->isInternalName ? "[" + printExpr(node->objectName) + "]" : printExpr(node->objectName);
      if (node->parentName && node->parentName[0])
      {
         out += std::string(" : ") + node->parentName;
      }
      if (node->args)
      {
         // substr(1) drops the space printArgs starts with. The check on args guarantees that
         // character exists: integers 1 and 2 give " 1 2", printed as "(1 2)".
         out += " (" + printArgs(node->args).substr(1) + ")";
      }
      if (node->fields)
      {
         out += " {" + printList(node->fields, " ") + "}";
      }
      if (node->children)
      {
         // Fields and children use the same braces, so only their order and contents tell the two
         // groups apart.
         out += " {" + printList(node->children, " ") + "}";
      }
      return out + ")";
   }

   // Tries the node classes in turn and returns at the first match. dynamic_cast also accepts
   // derived classes, so a class derived from another one tested here must come before its base. A
   // null node matches nothing and ends at "<?>", as does a class with no branch.
   std::string printExpr(const ExprNode* node)
   {
      if (auto n = dynamic_cast<const IntNode*>(node))
      {
         return std::to_string(n->value);
      }
      if (auto n = dynamic_cast<const FloatNode*>(node))
      {
         // The suffix keeps floats distinct from integers, since number() prints 2.0 as "2": the
         // float reads "2f", the integer "2".
         return number(n->value) + "f";
      }
      if (auto n = dynamic_cast<const StrConstNode*>(node))
      {
         // Documentation takes precedence over the tag flag; a plain string gets no prefix. The
         // text is escaped, so a newline in it cannot break the printed line.
         return std::string(n->documentation ? "doc" : n->tag ? "tag" : "") + "\"" + visible(n->text) + "\"";
      }
      if (auto n = dynamic_cast<const ConstantNode*>(node))
      {
         return n->ident;
      }
      if (auto n = dynamic_cast<const VarNode*>(node))
      {
         return printTarget(n->name, n->index);
      }
      if (auto n = dynamic_cast<const IntBinaryExprNode*>(node))
      {
         return std::string("(") + opcodeSymbol(n->op) + " " + printExpr(n->left) + " " +
                printExpr(n->right) + ")";
      }
      if (auto n = dynamic_cast<const FloatBinaryExprNode*>(node))
      {
         return std::string("(") + opcodeSymbol(n->op) + " " + printExpr(n->left) + " " +
                printExpr(n->right) + ")";
      }
      if (auto n = dynamic_cast<const StreqExprNode*>(node))
      {
         return std::string(n->equal ? "($= " : "(!$= ") + printExpr(n->left) + " " + printExpr(n->right) +
                ")";
      }
      if (auto n = dynamic_cast<const StrcatExprNode*>(node))
      {
         // Any separator besides these three, zero included, prints as the plain "@".
         const char* op = n->separator == '\n'   ? "NL"
                          : n->separator == '\t' ? "TAB"
                          : n->separator == ' '  ? "SPC"
                                                 : "@";
         return std::string("(") + op + " " + printExpr(n->left) + " " + printExpr(n->right) + ")";
      }
      if (auto n = dynamic_cast<const CommaCatExprNode*>(node))
      {
         return "(, " + printExpr(n->left) + " " + printExpr(n->right) + ")";
      }
      if (auto n = dynamic_cast<const IntUnaryExprNode*>(node))
      {
         return std::string("(") + n->op + " " + printExpr(n->operand) + ")";
      }
      if (auto n = dynamic_cast<const FloatUnaryExprNode*>(node))
      {
         return "(neg " + printExpr(n->operand) + ")";
      }
      if (auto n = dynamic_cast<const TTagDerefNode*>(node))
      {
         return "(* " + printExpr(n->operand) + ")";
      }
      if (auto n = dynamic_cast<const ConditionalExprNode*>(node))
      {
         return "(? " + printExpr(n->test) + " " + printExpr(n->trueExpr) + " " + printExpr(n->falseExpr) +
                ")";
      }
      if (auto n = dynamic_cast<const AssignExprNode*>(node))
      {
         return "(= " + printTarget(n->varName, n->index) + " " + printExpr(n->value) + ")";
      }
      if (auto n = dynamic_cast<const AssignOpExprNode*>(node))
      {
         // With OpFloatAdd, the name $x and an integer operand 1 this gives "(+= $x 1)".
         return std::string("(") + opcodeSymbol(n->op) + "= " + printTarget(n->varName, n->index) + " " +
                printExpr(n->operand) + ")";
      }
      if (auto n = dynamic_cast<const FuncCallExprNode*>(node))
      {
         // Kinds other than method and parent fall to "call". Namespace A, name f and integer
         // arguments 1 and 2 print "(call A::f 1 2)"; without a namespace the "A::" is left out.
         const char* kind = n->callKind == CallMethod   ? "method"
                            : n->callKind == CallParent ? "parent"
                                                        : "call";
         const std::string qualified = n->nameSpace ? std::string(n->nameSpace) + "::" + n->name : n->name;
         return std::string("(") + kind + " " + qualified + printArgs(n->args) + ")";
      }
      if (auto n = dynamic_cast<const SlotAccessNode*>(node))
      {
         return "(. " + printExpr(n->object) + " " + printField(n->field, n->index) + ")";
      }
      if (auto n = dynamic_cast<const InternalSlotAccessNode*>(node))
      {
         return std::string(n->recursive ? "(--> " : "(-> ") + printExpr(n->object) + " " +
                printExpr(n->name) + ")";
      }
      if (auto n = dynamic_cast<const SlotAssignNode*>(node))
      {
         // An assignment with no object expression shows "new" in its place. The compound form
         // below has no such case and would print "<?>".
         return "(.= " + (n->object ? printExpr(n->object) : std::string("new")) + " " +
                printField(n->field, n->index) + " " + printExpr(n->value) + ")";
      }
      if (auto n = dynamic_cast<const SlotAssignOpNode*>(node))
      {
         return std::string("(.") + opcodeSymbol(n->op) + "= " + printExpr(n->object) + " " +
                printField(n->field, n->index) + " " + printExpr(n->operand) + ")";
      }
      if (auto n = dynamic_cast<const ObjectDeclNode*>(node))
      {
         return printObject(n);
      }
      return "<?>";
   }

   // Handles the pure statements itself and passes the rest on as expressions.
   std::string printStmt(const StmtNode* node)
   {
      if (dynamic_cast<const BreakStmtNode*>(node))
      {
         return "(break)";
      }
      if (dynamic_cast<const ContinueStmtNode*>(node))
      {
         return "(continue)";
      }
      if (auto n = dynamic_cast<const ReturnStmtNode*>(node))
      {
         return n->value ? "(return " + printExpr(n->value) + ")" : "(return)";
      }
      if (auto n = dynamic_cast<const IfStmtNode*>(node))
      {
         std::string out = "(if " + printExpr(n->test) + " {" + printList(n->thenList, " ") + "}";
         if (n->elseList)
         {
            out += " else {" + printList(n->elseList, " ") + "}";
         }
         return out + ")";
      }
      if (auto n = dynamic_cast<const LoopStmtNode*>(node))
      {
         std::string out = n->isDoLoop ? "(do " : "(loop ";
         // An absent init or end prints as "-", so the three parts keep their positions: a loop
         // with only the test $x reads "(loop - $x - {...})". The test has no such placeholder.
         out += (n->init ? printExpr(n->init) : "-") + " " + printExpr(n->test) + " " +
                (n->end ? printExpr(n->end) : "-");
         return out + " {" + printList(n->body, " ") + "})";
      }
      if (auto n = dynamic_cast<const FunctionDeclStmtNode*>(node))
      {
         std::string out = "(function ";
         out += n->nameSpace ? std::string(n->nameSpace) + "::" + n->name : n->name;
         out += " (" + printList(n->parameters, " ") + ")";
         if (n->package)
         {
            out += std::string(" package ") + n->package;
         }
         return out + " {" + printList(n->body, " ") + "})";
      }
      // The cast is unchecked: whatever matched no branch above has to be an ExprNode. A new
      // statement class that is not one needs its own branch before this line.
      return printExpr(static_cast<const ExprNode*>(node));
   }

   std::string printList(const StmtNode* list, const char* separator)
   {
      std::string out;
      for (const StmtNode* node = list; node; node = node->next)
      {
         // Puts the separator between items only, judging by whether anything has been written
         // yet.
         if (!out.empty())
         {
            out += separator;
         }
         out += printStmt(node);
      }
      return out;
   }
}

std::string describeToken(const ScriptToken& token)
{
   switch (token.kind)
   {
      case TokenKind::End:
         return "end";
      case TokenKind::Illegal:
         // The rejected character arrives in intValue and goes through visible() as a
         // one-character string, so value 7 reads "illegal \x07".
         return "illegal " + visible(std::string(1, static_cast<char>(token.intValue)).c_str());
      case TokenKind::Concat:
         return "concat " + std::to_string(token.intValue);
      case TokenKind::Char:
         return std::string("op ") + static_cast<char>(token.intValue);
      case TokenKind::Integer:
         return "int " + std::to_string(token.intValue);
      case TokenKind::Float:
         return "float " + number(token.floatValue);
      case TokenKind::Identifier:
         return std::string("ident ") + token.text;
      case TokenKind::Variable:
         return std::string("var ") + token.text;
      case TokenKind::String:
         return "str " + visible(token.text);
      case TokenKind::TaggedString:
         return "tag " + visible(token.text);
      case TokenKind::DocComment:
         return "doc " + visible(token.text);
      default:
         break;
   }
   // Relies on the enum's order: the keyword kinds must lie between Or and Namespace. A keyword
   // added outside that range would be labelled "op".
   if (token.kind >= TokenKind::Or && token.kind <= TokenKind::Namespace)
   {
      return std::string("kw ") + tokenName(token.kind);
   }
   return std::string("op ") + tokenName(token.kind);
}

std::vector<std::string> lexAll(const char* text)
{
   CompilerArena::freeBlocks();
   ScriptLexer::setInput(text, nullptr);
   ScriptLexer::restart();
   std::vector<std::string> tokens;
   for (;;)
   {
      const ScriptToken token = ScriptLexer::nextToken();
      // Turned into text at once, so the list keeps no pointer to a token's text while the lexer
      // moves on. Illegal tokens are listed like others and lexing continues; the closing "end" is
      // part of the list.
      tokens.push_back(describeToken(token));
      if (token.kind == TokenKind::End)
      {
         return tokens;
      }
   }
}

ParseOutcome parseText(const char* text, const char* fileName)
{
   CompilerArena::freeBlocks();
   ScriptLexer::setInput(text, fileName);
   ScriptLexer::restart();
   const ScriptParser::Result result = ScriptParser::parse();
   // The root is fetched whatever the parse returned, so callers should check the result before
   // relying on the tree.
   return {result, ScriptParser::getRootStatement()};
}

std::string printTree(const StmtNode* list)
{
   return printList(list, "; ");
}

GeneratedCode generateCode(StmtNode* root, CodeStream::IdentMode mode)
{
   GeneratedCode generated;
   Compiler::resetTables();
   // The sizing pass comes first because its word count, and the line record count read after it,
   // fix the size of the buffer the emitting pass writes into.
   generated.sizedWords = sizeStatementList(root, 0);
   // One word more than the statements need, for the closing OpReturn.
   const U32 codeSize = generated.sizedWords + 1;
   generated.lineRecordCount = Compiler::getLineRecordCount();
   // Line records sit behind the code, two words each. With 10 sized words and 3 records, the code
   // takes words 0 to 10, the records 11 to 16, and the buffer holds 17.
   generated.code.assign(codeSize + 2 * generated.lineRecordCount, 0);
   CodeStream stream(generated.code.data(), codeSize, generated.lineRecordCount, mode);
   generated.emittedEnd = emitStatementList(root, stream, 0, 0, 0);
   // Goes where emission stopped, which is the reserved last word when both passes agree.
   stream.writeOp(generated.emittedEnd, OpReturn);
   generated.lineRecordsWritten = stream.getLineRecordsWritten();
   for (U32 i = 0; i < generated.lineRecordCount; ++i)
   {
      // Copied out before the resize below cuts the records off; left in place, they would be
      // disassembled as instructions.
      generated.lineRecords.emplace_back(static_cast<U32>(generated.code[codeSize + 2 * i]),
                                         static_cast<U32>(generated.code[codeSize + 2 * i + 1]));
   }
   generated.code.resize(codeSize);
   return generated;
}

std::string disassemble(const std::vector<CodeWord>& code)
{
   std::string out;
   for (size_t ip = 0; ip < code.size();)
   {
      const CodeWord op = code[ip++];
      if (!out.empty())
      {
         out += "; ";
      }
      // Guards the two tables indexed by opcode below. The unknown word is printed as a number and
      // decoding resumes at the next one.
      if (op >= OpInvalid)
      {
         out += "?" + std::to_string(op);
         continue;
      }
      out += OpcodeNames[op];
      U32 parameterCount = 0;
      // The layout string has one letter per operand word. The bound on ip makes code that breaks
      // off inside an instruction end the listing quietly.
      for (const char* operand = OpcodeLayouts[op]; *operand && ip < code.size(); ++operand)
      {
         const CodeWord word = code[ip++];
         if (*operand == 'N' || *operand == 'I')
         {
            // The word is read as the address of a string, so the code must hold live pointers
            // here, not offsets; zero prints as "-".
            out += " " + name(reinterpret_cast<const char*>(word));
         }
         else if (*operand == 'S')
         {
            // Takes the low 32 bits as signed, so 0xFFFFFFFF prints as -1.
            out += " " + std::to_string(static_cast<S32>(static_cast<U32>(word)));
         }
         else
         {
            out += " " + std::to_string(word);
            // Overwritten by each plain number, so the last one in the layout remains. For
            // OpDefineFunction that must be the parameter count.
            parameterCount = static_cast<U32>(word);
         }
      }
      if (op == OpDefineFunction)
      {
         // The parameter names follow the fixed operands, and the layout string does not cover
         // them. Skipping them here would make the outer loop read them as opcodes.
         for (U32 i = 0; i < parameterCount && ip < code.size(); ++i)
         {
            out += " " + name(reinterpret_cast<const char*>(code[ip++]));
         }
      }
   }
   return out;
}

std::string compileToText(const char* text, const char* fileName)
{
   const ParseOutcome outcome = parseText(text, fileName);
   // EXPECT rather than ASSERT, which needs a function returning void. A failure is reported with
   // the script's text and the remaining steps still run.
   EXPECT_EQ(outcome.result, ScriptParser::Success) << text;
   const GeneratedCode generated = generateCode(outcome.root);
   // Sizing and emitting walk the tree separately, so a node whose two passes disagree on its
   // words or line records shows up in these two checks.
   EXPECT_EQ(generated.emittedEnd, generated.sizedWords) << text;
   EXPECT_EQ(generated.lineRecordsWritten, generated.lineRecordCount) << text;
   return disassemble(generated.code);
}
