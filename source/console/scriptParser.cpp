// A recursive-descent parser for the script grammar. Expressions are parsed by precedence
// climbing over the binary operator levels; assignments, calls and object creations are
// expressions too, but only they may stand as expression statements. Nodes are made at the
// point where the grammar's reduction happens: after the last token of their rule, and after
// the look-ahead token where the rule could still have gone on, so that every node records
// the same line as the grammar would give it.
#include "console/scriptParser.h"

#include "console/ast.h"
#include "console/scriptLexer.h"
#include "platform/platformString.h"

namespace
{
   // Thrown to end the parse; the report has been made.
   struct ParseFailure
   {
      // Becomes the return value of parse(), which catches this type and nothing else.
      ScriptParser::Result result;
   };

   // All state of the running parse. parse() replaces it with a fresh value at the start, so a
   // second call drops the first call's root.
   struct ParserState
   {
      StmtNode* root = nullptr;
      // Last node of the root list, kept so that appending need not walk the whole list.
      StmtNode* rootTail = nullptr;
      // The one token of look-ahead. It is unread only while hasLookahead is true; after consume()
      // the old token stays here until the next peek() fetches over it.
      ScriptToken lookahead = {};
      bool hasLookahead = false;
      // Parse functions active on the native stack, in nesting units.
      U32 nesting = 0;
      // The native stack grows down from the frame of the parse's entry.
      uintptr_t stackBase = 0;
   };

   // A single shared state: one parse at a time, and a parse started inside another would wipe the
   // outer one.
   ParserState sParser;

   // The binary operator levels, loosest first; 0 is not a binary operator.
   enum Level : U32
   {
      // Only the order of the values matters. Level 1 is unused, and the conditional, looser than
      // all of these, is handled in parseExpression.
      LevelNone = 0,
      LevelLogicalOr = 2,
      LevelLogicalAnd,
      LevelBitOr,
      LevelBitXor,
      LevelBitAnd,
      LevelEquality,
      LevelRelation,
      LevelConcat,
      LevelShift,
      LevelAdd,
      LevelMultiply
   };

   // An expression as the parser sees it: how deep its tree is, and whether it may stand as
   // a statement (a call, an assignment or an object creation, not wrapped in parentheses).
   struct Expr
   {
      // Null where an optional part is absent (no index, no arguments). For argument and field
      // lists it is the head of a chain linked through next.
      ExprNode* node;
      // 0 goes with a null node and 1 with a leaf, so absent parts never win when depths are
      // compared.
      U32 depth;
      bool statement;
   };

   // A statement or a list of statements and the depth of its deepest tree.
   struct Stmts
   {
      StmtNode* node;
      U32 depth;
   };

   // Reports first, then throws, so the report is out before the stack unwinds to parse(). Being
   // noreturn, it lets a function such as parsePrimary end without a return value.
   [[noreturn]] void fail()
   {
      ScriptParser::reportError("parse error");
      throw ParseFailure{ScriptParser::SyntaxError};
   }

   // Serves three limits: the parser's nesting count, the measured native stack, and the depth of
   // the tree being built.
   [[noreturn]] void overflow()
   {
      ScriptParser::reportError("parser stack overflow");
      throw ParseFailure{ScriptParser::StackOverflow};
   }

   // The depth of a node whose deepest child has childDepth. The code generation passes
   // recurse this deep, so it is bounded like the parser's own nesting.
   U32 above(U32 childDepth)
   {
      // Tested before adding one, so no result exceeds MaxNesting: a child at MaxNesting - 1 still
      // passes, a child at MaxNesting does not.
      if (childDepth >= ScriptParser::MaxNesting)
      {
         overflow();
      }
      return childDepth + 1;
   }

   U32 deeper(U32 a, U32 b)
   {
      return a > b ? a : b;
   }

   // A link of a left-associative chain adds no depth: the passes walk the chain in a loop.
   Expr binary(BinaryExprNode* node, const Expr& left, const Expr& right)
   {
      // With left depth 3 and right depth 1, a chain link gives max(3, 1 + 1) = 3, any other node
      // max(3, 1) + 1 = 4. The right side of a link still counts one level, as it hangs below the
      // chain.
      const U32 depth =
         node->continuesChain() ? deeper(left.depth, above(right.depth)) : above(deeper(left.depth, right.depth));
      return {node, depth, false};
   }

   // Counts the parse functions active on the native stack.
   class NestingGuard
   {
   public:
      // Starts at zero and goes through add(), so the limits are tested even for 0 levels. If
      // add() throws here the destructor does not run; the count left behind ends with this parse,
      // because parse() starts from a new state.
      explicit NestingGuard(U32 levels) : mLevels(0) { add(levels); }
      // Gives back all this guard has taken, later add() calls included, both on normal return and
      // while a failure unwinds.
      ~NestingGuard() { sParser.nesting -= mLevels; }
      NestingGuard(const NestingGuard&) = delete;
      NestingGuard& operator=(const NestingGuard&) = delete;

      // Loops that deepen the tree without recursing call this once per step, so that long chains
      // meet the same limit as real recursion. The levels stay taken until the guard goes out of
      // scope.
      void add(U32 levels)
      {
         // Both counts rise before the test, so when a later add() throws, the destructor
         // subtracts exactly what was added.
         mLevels += levels;
         sParser.nesting += levels;
         // Frames are larger in some builds than in others: the native stack is measured too.
         const uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
         // The stack grows down, so stackBase - frame is the number of bytes used since parse()
         // was entered. A count equal to MaxNesting is still accepted.
         if (sParser.nesting > ScriptParser::MaxNesting || sParser.stackBase - frame > ScriptParser::MaxNativeStackUse)
         {
            overflow();
         }
      }

   private:
      U32 mLevels;
   };

   // Fetches only when no token is waiting, so repeated calls see the same token. The reference
   // points into sParser: the first peek() after a consume() overwrites what it shows, so read
   // what is needed before consuming, or keep a copy.
   const ScriptToken& peek()
   {
      if (!sParser.hasLookahead)
      {
         sParser.lookahead = ScriptLexer::nextToken();
         sParser.hasLookahead = true;
      }
      return sParser.lookahead;
   }

   // Returns a copy, which stays valid while further tokens are read. The token after it is not
   // fetched here, so a node made right after consume() is made before the lexer moves on.
   ScriptToken consume()
   {
      peek();
      sParser.hasLookahead = false;
      return sParser.lookahead;
   }

   bool peekIs(TokenKind kind)
   {
      return peek().kind == kind;
   }

   bool peekIsChar(char c)
   {
      return peek().isChar(c);
   }

   // Takes the token only when it matches; otherwise the parse ends here, so callers need no test
   // of their own.
   ScriptToken expect(TokenKind kind)
   {
      if (!peekIs(kind))
      {
         fail();
      }
      return consume();
   }

   void expectChar(char c)
   {
      if (!peekIsChar(c))
      {
         fail();
      }
      consume();
   }

   // Chains nodes into a list in order, keeping the tail at hand.
   class ListBuilder
   {
   public:
      // node must not be null, and can be in one list only, since the link is its own next field.
      // A node that already has followers is added with all of them, and the tail moves to the
      // last.
      void add(StmtNode* node, U32 depth)
      {
         if (mTail)
         {
            mTail->next = node;
         }
         else
         {
            mHead = node;
         }
         mTail = node;
         while (mTail->next)
         {
            mTail = mTail->next;
         }
         mDepth = deeper(mDepth, depth);
      }

      StmtNode* head() const { return mHead; }
      // The cast is unchecked: use it only on lists filled with expression nodes. An empty list
      // gives null.
      ExprNode* exprHead() const { return static_cast<ExprNode*>(mHead); }
      U32 depth() const { return mDepth; }

   private:
      StmtNode* mHead = nullptr;
      StmtNode* mTail = nullptr;
      U32 mDepth = 0;
   };

   // Lets parseNameOpt tell a missing name from a present one without consuming anything. The set
   // must match what parseUnary and parsePrimary accept; a token they accept but this omits would
   // be taken for a missing name.
   bool startsExpression(const ScriptToken& token)
   {
      switch (token.kind)
      {
         case TokenKind::Integer:
         case TokenKind::Float:
         case TokenKind::String:
         case TokenKind::TaggedString:
         case TokenKind::Identifier:
         case TokenKind::Variable:
         case TokenKind::Break:
         case TokenKind::New:
         case TokenKind::Newmsg:
            return true;
         case TokenKind::Char:
            // The parenthesis is parsePrimary's, the other four are the prefix operators of
            // parseUnary.
            return token.intValue == '(' || token.intValue == '-' || token.intValue == '!' ||
                   token.intValue == '~' || token.intValue == '*';
         default:
            return false;
      }
   }

   // Looks at the token alone, so '-' and '*' get their binary level here although parseUnary also
   // takes them as prefixes. That works because parseBinary asks only after a complete left
   // operand.
   Level binaryLevel(const ScriptToken& token)
   {
      switch (token.kind)
      {
         case TokenKind::LogicalOr:
            return LevelLogicalOr;
         case TokenKind::LogicalAnd:
            return LevelLogicalAnd;
         case TokenKind::Equal:
         case TokenKind::NotEqual:
            return LevelEquality;
         case TokenKind::LessEqual:
         case TokenKind::GreaterEqual:
            return LevelRelation;
         // Joining and text comparison share one level, so a join followed by a text comparison
         // compares the joined text, while a comparison followed by a join joins onto its result.
         case TokenKind::Concat:
         case TokenKind::TextEqual:
         case TokenKind::TextNotEqual:
            return LevelConcat;
         case TokenKind::ShiftLeft:
         case TokenKind::ShiftRight:
            return LevelShift;
         // Single-character operators share the kind Char and carry the character in intValue.
         case TokenKind::Char:
            switch (token.intValue)
            {
               case '|':
                  return LevelBitOr;
               case '^':
                  return LevelBitXor;
               case '&':
                  return LevelBitAnd;
               case '<':
               case '>':
                  return LevelRelation;
               case '+':
               case '-':
                  return LevelAdd;
               case '*':
               case '/':
               case '%':
                  return LevelMultiply;
               default:
                  return LevelNone;
            }
         default:
            return LevelNone;
      }
   }

   // op must be a token for which binaryLevel gave a level. Its kind settles the operators with a
   // kind of their own; for the rest the character in intValue decides.
   BinaryExprNode* makeBinary(const ScriptToken& op, ExprNode* left, ExprNode* right)
   {
      switch (op.kind)
      {
         case TokenKind::LogicalOr:
            return IntBinaryExprNode::make(OpIntLogicalOr, left, right);
         case TokenKind::LogicalAnd:
            return IntBinaryExprNode::make(OpIntLogicalAnd, left, right);
         case TokenKind::Equal:
            return IntBinaryExprNode::make(OpFloatEqual, left, right);
         case TokenKind::NotEqual:
            return IntBinaryExprNode::make(OpFloatNotEqual, left, right);
         case TokenKind::LessEqual:
            return IntBinaryExprNode::make(OpFloatLessEqual, left, right);
         case TokenKind::GreaterEqual:
            return IntBinaryExprNode::make(OpFloatGreaterEqual, left, right);
         case TokenKind::ShiftLeft:
            return IntBinaryExprNode::make(OpIntShiftLeft, left, right);
         case TokenKind::ShiftRight:
            return IntBinaryExprNode::make(OpIntShiftRight, left, right);
         case TokenKind::Concat:
            // One token kind serves the joins; the character that comes with it in intValue is
            // handed to the node.
            return StrcatExprNode::make(left, right, static_cast<char>(op.intValue));
         case TokenKind::TextEqual:
            return StreqExprNode::make(left, right, true);
         case TokenKind::TextNotEqual:
            return StreqExprNode::make(left, right, false);
         default:
            break;
      }
      switch (op.intValue)
      {
         case '|':
            return IntBinaryExprNode::make(OpIntBitOr, left, right);
         case '^':
            return IntBinaryExprNode::make(OpIntXor, left, right);
         case '&':
            return IntBinaryExprNode::make(OpIntBitAnd, left, right);
         case '%':
            return IntBinaryExprNode::make(OpIntMod, left, right);
         case '<':
            return IntBinaryExprNode::make(OpFloatLess, left, right);
         case '>':
            return IntBinaryExprNode::make(OpFloatGreater, left, right);
         case '+':
            return FloatBinaryExprNode::make(OpFloatAdd, left, right);
         case '-':
            return FloatBinaryExprNode::make(OpFloatSub, left, right);
         case '*':
            return FloatBinaryExprNode::make(OpFloatMul, left, right);
         // Only '/' is left at this point. An operator added to binaryLevel but not here would
         // silently become a division.
         default:
            return FloatBinaryExprNode::make(OpFloatDiv, left, right);
      }
   }

   // Declared ahead because the functions below recurse into it. The default argument stands on
   // this declaration only; the definition must not repeat it.
   Expr parseExpression(const Expr* prefix = nullptr);
   Stmts parseStatement();
   Expr parseObjectCreation();

   // An assignment operator and its operand, when one follows. ++ and -- add or subtract the
   // float 1.
   bool parseAssignOperator(AssignOperator& assignOp, U32& operandDepth)
   {
      // Copied, not referenced: the operand parsed below overwrites the look-ahead, and kind is
      // tested again after the consume.
      const TokenKind kind = peek().kind;
      Opcode op;
      switch (kind)
      {
         case TokenKind::PlusPlus:
         case TokenKind::PlusAssign:
            op = OpFloatAdd;
            break;
         case TokenKind::MinusMinus:
         case TokenKind::MinusAssign:
            op = OpFloatSub;
            break;
         case TokenKind::MulAssign:
            op = OpFloatMul;
            break;
         case TokenKind::DivAssign:
            op = OpFloatDiv;
            break;
         case TokenKind::ModAssign:
            op = OpIntMod;
            break;
         case TokenKind::AndAssign:
            op = OpIntBitAnd;
            break;
         case TokenKind::XorAssign:
            op = OpIntXor;
            break;
         case TokenKind::OrAssign:
            op = OpIntBitOr;
            break;
         case TokenKind::ShiftLeftAssign:
            op = OpIntShiftLeft;
            break;
         case TokenKind::ShiftRightAssign:
            op = OpIntShiftRight;
            break;
         default:
            // Nothing has been consumed and neither output is set, so the caller can go on and
            // build a plain read.
            return false;
      }
      consume();
      assignOp.op = op;
      // These two forms have no operand in the text, so nothing more is read, and the constant
      // counts as a leaf of depth 1.
      if (kind == TokenKind::PlusPlus || kind == TokenKind::MinusMinus)
      {
         assignOp.operand = FloatNode::make(1);
         operandDepth = 1;
      }
      else
      {
         // A full expression, so the operator takes everything to its right: v += 1 + 2 adds 3,
         // and an assignment may itself be the operand.
         const Expr operand = parseExpression();
         assignOp.operand = operand.node;
         operandDepth = operand.depth;
      }
      return true;
   }

   // expression, or a list of them separated by commas, up to (not including) closing.
   Expr parseArguments()
   {
      ListBuilder list;
      for (;;)
      {
         const Expr arg = parseExpression();
         list.add(arg.node, arg.depth);
         if (!peekIsChar(','))
         {
            return {list.exprHead(), list.depth(), false};
         }
         // After a comma parseExpression must find an operand, so a trailing comma is a parse
         // error.
         consume();
      }
   }

   // closing is only looked at; the caller consumes it. An empty list is a null node of depth 0.
   Expr parseArgumentsOpt(char closing)
   {
      if (peekIsChar(closing))
      {
         return {nullptr, 0, false};
      }
      return parseArguments();
   }

   // Several indices are joined into one text.
   Expr parseIndexList()
   {
      Expr index = parseExpression();
      while (peekIsChar(','))
      {
         consume();
         // The guard's scope covers the right operand alone and ends before the next comma, so a
         // long index list does not pile up nesting. The joins associate to the left: three
         // indices a, b, c become (a, b), c.
         Expr right;
         {
            NestingGuard guard(1);
            right = parseExpression();
         }
         index = binary(CommaCatExprNode::make(index.node, right.node), index, right);
      }
      return index;
   }

   // A bare identifier is taken as a constant at once, without looking for a call after it; a
   // computed name needs parentheses. Also reads the name after an arrow in parsePostfix.
   Expr parseClassName()
   {
      if (peekIs(TokenKind::Identifier))
      {
         return {ConstantNode::make(consume().text), 1, false};
      }
      expectChar('(');
      const Expr name = parseExpression();
      expectChar(')');
      return name;
   }

   // An object's name: an expression, or the empty text when none is given.
   Expr parseNameOpt()
   {
      if (startsExpression(peek()))
      {
         return parseExpression();
      }
      // A leaf rather than null, so the object node gets a name node in either case.
      return {StrConstNode::make("", false, false), 1, false};
   }

   StringTableEntry parseParentOpt()
   {
      if (!peekIsChar(':'))
      {
         // No parent is given as the table's entry for the empty text.
         return StringTable::insert("");
      }
      consume();
      return expect(TokenKind::Identifier).text;
   }

   // Field assignments of an object block; none is allowed here.
   Expr parseFieldAssignments()
   {
      ListBuilder fields;
      // Any other token ends the list unread; the caller then decides whether it may stand there.
      while (peekIs(TokenKind::Identifier) || peekIs(TokenKind::Datablock))
      {
         const ScriptToken name = consume();
         // The keyword datablock doubles as a field name. Its name is interned here rather than
         // taken from the token's text.
         const StringTableEntry field =
            name.kind == TokenKind::Datablock ? StringTable::insert("datablock") : name.text;
         Expr index = {nullptr, 0, false};
         // Only an ordinary field can be indexed. After the datablock keyword a '[' stays unread
         // and fails at the '=' test below.
         if (name.kind == TokenKind::Identifier && peekIsChar('['))
         {
            consume();
            index = parseIndexList();
            expectChar(']');
         }
         expectChar('=');
         const Expr value = parseExpression();
         expectChar(';');
         // The null object marks a field of the object under construction; parseFieldTail passes
         // the object expression in the same place.
         fields.add(SlotAssignNode::make(nullptr, index.node, field, value.node),
                    above(deeper(index.depth, value.depth)));
      }
      return {fields.exprHead(), fields.depth(), false};
   }

   Expr parseObjectCreation()
   {
      // Child objects recurse straight into this function, not through parseExpression, so it has
      // to count its own level.
      NestingGuard guard(1);
      // The caller has already seen the New token; it is dropped here unchecked.
      consume();
      const Expr className = parseClassName();
      expectChar('(');
      bool internalName = false;
      Expr name;
      // A name in square brackets is read just like a plain one; the difference is kept in
      // isInternalName.
      if (peekIsChar('['))
      {
         consume();
         internalName = true;
         name = parseNameOpt();
         expectChar(']');
      }
      else
      {
         name = parseNameOpt();
      }
      const StringTableEntry parent = parseParentOpt();
      Expr args = {nullptr, 0, false};
      // Arguments come after the parent and need the comma; once it is there, at least one
      // argument must follow.
      if (peekIsChar(','))
      {
         consume();
         args = parseArguments();
      }
      expectChar(')');

      Expr fields = {nullptr, 0, false};
      ListBuilder children;
      if (peekIsChar('{'))
      {
         consume();
         fields = parseFieldAssignments();
         // Fields come first and children after them: a field assignment behind a child is neither
         // New nor '}', so it fails at the closing brace. Each child needs its own semicolon.
         while (peekIs(TokenKind::New))
         {
            const Expr child = parseObjectCreation();
            expectChar(';');
            children.add(child.node, child.depth);
         }
         expectChar('}');
      }
      // The casts hold because parseFieldAssignments adds only SlotAssignNodes, and each child
      // comes from this same function.
      ObjectDeclNode* node = ObjectDeclNode::make(className.node, name.node, parent, args.node,
                                                  static_cast<SlotAssignNode*>(fields.node),
                                                  static_cast<ObjectDeclNode*>(children.head()));
      node->isInternalName = internalName;
      // For "new A(B) { x = 1; }" class and name have depth 1, and the field is one above its
      // value, 2, so the object has depth 3.
      const U32 depth = deeper(deeper(className.depth, name.depth),
                               deeper(args.depth, deeper(fields.depth, children.depth())));
      return {node, above(depth), true};
   }

   // A reduced form of parseObjectCreation: no bracketed name, no constructor arguments and no
   // child objects, hence the two null lists handed to make.
   Expr parseMessageCreation()
   {
      NestingGuard guard(1);
      consume();
      const Expr className = parseClassName();
      expectChar('(');
      const Expr name = parseNameOpt();
      const StringTableEntry parent = parseParentOpt();
      expectChar(')');
      Expr fields = {nullptr, 0, false};
      if (peekIsChar('{'))
      {
         consume();
         fields = parseFieldAssignments();
         expectChar('}');
      }
      ObjectDeclNode* node = ObjectDeclNode::make(className.node, name.node, parent, nullptr,
                                                  static_cast<SlotAssignNode*>(fields.node), nullptr);
      node->isMessage = true;
      return {node, above(deeper(deeper(className.depth, name.depth), fields.depth)), true};
   }

   // A call, a bare word, or a namespace call.
   Expr parseIdentifierExpression()
   {
      const StringTableEntry first = consume().text;
      // The token after the word decides: '(' makes a call, ColonColon a namespace call, which
      // must then have parentheses, and anything else leaves a bare word.
      if (peekIsChar('('))
      {
         consume();
         const Expr args = parseArgumentsOpt(')');
         expectChar(')');
         // Without arguments the depth is above(0) = 1, a leaf like any other.
         return {FuncCallExprNode::make(first, nullptr, args.node, CallPlain), above(args.depth), true};
      }
      if (peekIs(TokenKind::ColonColon))
      {
         consume();
         const StringTableEntry name = expect(TokenKind::Identifier).text;
         expectChar('(');
         const Expr args = parseArgumentsOpt(')');
         expectChar(')');
         // The comparison ignores case, so "PARENT::f()" is a parent call too. The word is passed
         // on as the namespace in both cases.
         const CallKind kind = strCompareNoCase(first, "Parent") == 0 ? CallParent : CallPlain;
         return {FuncCallExprNode::make(name, first, args.node, kind), above(args.depth), true};
      }
      return {ConstantNode::make(first), 1, false};
   }

   // A variable, possibly indexed, and what may follow it: an assignment or an assignment
   // operator.
   Expr parseVariableExpression()
   {
      const StringTableEntry name = consume().text;
      Expr index = {nullptr, 0, false};
      if (peekIsChar('['))
      {
         consume();
         index = parseIndexList();
         expectChar(']');
      }
      if (peekIsChar('='))
      {
         consume();
         // The value is a full expression, which makes assignment associate to the right: v = w =
         // 1 is v = (w = 1), with depths 1 for the constant, 2 for the inner assignment and 3 for
         // the outer. As this happens at operand level, 1 + v = 2 + 3 reads as 1 + (v = (2 + 3)).
         const Expr value = parseExpression();
         return {AssignExprNode::make(name, index.node, value.node), above(deeper(index.depth, value.depth)),
                 true};
      }
      // Left unset here; it is filled only when parseAssignOperator returns true.
      AssignOperator assignOp;
      U32 operandDepth = 0;
      if (parseAssignOperator(assignOp, operandDepth))
      {
         return {AssignOpExprNode::make(name, index.node, assignOp), above(deeper(index.depth, operandDepth)),
                 true};
      }
      // A plain variable has index depth 0 and so depth 1; an index counts as its child.
      return {VarNode::make(name, index.node), above(index.depth), false};
   }

   Expr parsePrimary()
   {
      // A reference to the look-ahead slot: kind and intValue are read before any consume() and
      // not after a further peek().
      const ScriptToken& token = peek();
      switch (token.kind)
      {
         case TokenKind::Integer:
            return {IntNode::make(consume().intValue), 1, false};
         case TokenKind::Float:
            return {FloatNode::make(consume().floatValue), 1, false};
         case TokenKind::String:
            return {StrConstNode::make(consume().text, false, false), 1, false};
         case TokenKind::TaggedString:
            return {StrConstNode::make(consume().text, true, false), 1, false};
         // Inside an expression the keyword is an ordinary word; parseStatement sorts out the
         // break statement before it gets here.
         case TokenKind::Break:
            consume();
            return {ConstantNode::make(StringTable::insert("break")), 1, false};
         case TokenKind::Identifier:
            return parseIdentifierExpression();
         case TokenKind::Variable:
            return parseVariableExpression();
         case TokenKind::New:
            return parseObjectCreation();
         case TokenKind::Newmsg:
            return parseMessageCreation();
         case TokenKind::Char:
            if (token.intValue == '(')
            {
               consume();
               const Expr inner = parseExpression();
               expectChar(')');
               // Same node and depth, but the statement flag is cleared: "(f());" is a parse
               // error, while "(f()).g();" is allowed because the outer method call sets the flag
               // again.
               return {inner.node, inner.depth, false};
            }
            break;
         default:
            break;
      }
      fail();
   }

   // What follows a field name: an assignment, an assignment operator, or nothing (a read).
   Expr parseFieldTail(const Expr& object, StringTableEntry field, const Expr& index)
   {
      // Object and index are both children of whichever node is built below, so their larger depth
      // enters all four results.
      const U32 targetDepth = deeper(object.depth, index.depth);
      if (peekIsChar('='))
      {
         consume();
         if (peekIsChar('{'))
         {
            // Only the first value of the list is compiled.
            consume();
            // At least one value is required. The whole chain counts towards the depth, as it
            // hangs from the node.
            const Expr values = parseArguments();
            expectChar('}');
            return {SlotAssignNode::make(object.node, index.node, field, values.node),
                    above(deeper(targetDepth, values.depth)), true};
         }
         const Expr value = parseExpression();
         return {SlotAssignNode::make(object.node, index.node, field, value.node),
                 above(deeper(targetDepth, value.depth)), true};
      }
      AssignOperator assignOp;
      U32 operandDepth = 0;
      if (parseAssignOperator(assignOp, operandDepth))
      {
         return {SlotAssignOpNode::make(object.node, index.node, field, assignOp),
                 above(deeper(targetDepth, operandDepth)), true};
      }
      // A plain read cannot stand as a statement, but parsePostfix can go on from it: a.b.c reads
      // c of the result of a.b.
      return {SlotAccessNode::make(object.node, field, index.node), above(targetDepth), false};
   }

   // Field reads and writes, method calls and child lookups, which bind tighter than anything.
   Expr parsePostfix(Expr expr)
   {
      // Holds no level yet; each link read below adds one. a.b.c is parsed in a loop, yet its tree
      // grows one level per link, and the guard makes the nesting limit cover that.
      NestingGuard guard(0);
      for (;;)
      {
         const ScriptToken& token = peek();
         if (token.isChar('.'))
         {
            consume();
            guard.add(1);
            const StringTableEntry name = expect(TokenKind::Identifier).text;
            if (peekIsChar('('))
            {
               consume();
               const Expr args = parseArgumentsOpt(')');
               expectChar(')');
               // The object becomes the first argument by being linked in front of the others, so
               // a method call passes one list: a.f(1) gives a, 1. With no arguments next is set
               // to null and the object stands alone.
               expr.node->next = args.node;
               expr = {FuncCallExprNode::make(name, nullptr, expr.node, CallMethod),
                       above(deeper(expr.depth, args.depth)), true};
               // The call's result can be the object of another link, as in a.f().g().
               continue;
            }
            Expr index = {nullptr, 0, false};
            if (peekIsChar('['))
            {
               consume();
               index = parseIndexList();
               expectChar(']');
            }
            expr = parseFieldTail(expr, name, index);
         }
         else if (token.kind == TokenKind::Arrow || token.kind == TokenKind::ArrowArrow)
         {
            // The doubled arrow differs from the single one only in this flag.
            const bool recursive = consume().kind == TokenKind::ArrowArrow;
            guard.add(1);
            const Expr name = parseClassName();
            // A lookup alone is not a statement; it needs something like a method call behind it.
            expr = {InternalSlotAccessNode::make(expr.node, name.node, recursive),
                    above(deeper(expr.depth, name.depth)), false};
         }
         else
         {
            return expr;
         }
      }
   }

   Expr parseUnary(const Expr* prefix)
   {
      // The first operand has been read already, so prefix operators and parsePrimary are skipped,
      // but links such as ".f()" may still follow it.
      if (prefix)
      {
         return parsePostfix(*prefix);
      }
      const ScriptToken& token = peek();
      if (token.kind == TokenKind::Char &&
          (token.intValue == '-' || token.intValue == '!' || token.intValue == '~' || token.intValue == '*'))
      {
         NestingGuard guard(1);
         const char op = static_cast<char>(consume().intValue);
         // Recursing here, and not into parseBinary, binds a prefix operator tighter than any
         // binary one: -a * b is (-a) * b. Postfix links bind tighter still, so -a.b negates a.b.
         const Expr operand = parseUnary(nullptr);
         ExprNode* node;
         switch (op)
         {
            case '-':
               node = FloatUnaryExprNode::make(operand.node);
               break;
            case '*':
               node = TTagDerefNode::make(operand.node);
               break;
            // '!' or '~'; the node is told which.
            default:
               node = IntUnaryExprNode::make(op, operand.node);
               break;
         }
         return {node, above(operand.depth), false};
      }
      return parsePostfix(parsePrimary());
   }

   // Binary operators of level minLevel and tighter, all associating to the left.
   Expr parseBinary(U32 minLevel, const Expr* prefix)
   {
      Expr left = parseUnary(prefix);
      for (;;)
      {
         const Level level = binaryLevel(peek());
         // A looser operator stays unread in the look-ahead, where the parseBinary call further
         // out, or parseExpression, finds it.
         if (level == LevelNone || level < minLevel)
         {
            return left;
         }
         // A copy, since parsing the right operand replaces the look-ahead before makeBinary needs
         // the operator.
         const ScriptToken op = consume();
         // Only the right operand nests; a chain of operators stays flat on the native stack.
         Expr right;
         {
            NestingGuard guard(1);
            // level + 1 keeps an operator of the same level out of the right operand, which gives
            // left association. In 1 - 2 * 3 - 4 the first '-' has level 11, so its right side
            // takes levels from 12 on: it reads 2 * 3 and stops at the second '-'. The loop then
            // builds (1 - (2 * 3)) - 4.
            right = parseBinary(level + 1, nullptr);
         }
         left = binary(makeBinary(op, left.node, right.node), left, right);
      }
   }

   // The conditional is the loosest operator and associates to the left; its false part
   // extends over every binary operator. prefix is an already parsed first operand.
   Expr parseExpression(const Expr* prefix)
   {
      NestingGuard guard(1);
      Expr expr = parseBinary(LevelLogicalOr, prefix);
      while (peekIsChar('?'))
      {
         consume();
         // Taken on top of the function's own level and released at the end of each round, so a
         // row of conditionals does not add up here; the tree depth limits it instead.
         NestingGuard branch(1);
         const Expr trueExpr = parseExpression();
         expectChar(':');
         // parseBinary stops at a '?', which then goes to the loop: a ? b : c ? d : e is (a ? b :
         // c) ? d : e. The true part needs no such limit because ':' ends it.
         const Expr falseExpr = parseBinary(LevelLogicalOr, nullptr);
         const U32 depth = deeper(expr.depth, deeper(trueExpr.depth, falseExpr.depth));
         expr = {ConditionalExprNode::make(expr.node, trueExpr.node, falseExpr.node), above(depth), false};
      }
      return expr;
   }

   // Case and Default end a list because switch clauses have no braces of their own. The end of
   // the text does not: parseStatement then finds no expression there and fails, so an unclosed
   // block is a parse error.
   bool endsStatements(const ScriptToken& token)
   {
      return token.isChar('}') || token.kind == TokenKind::Case || token.kind == TokenKind::Default;
   }

   Stmts parseStatements()
   {
      ListBuilder list;
      while (!endsStatements(peek()))
      {
         const Stmts statement = parseStatement();
         list.add(statement.node, statement.depth);
      }
      // An empty list is a null node of depth 0.
      return {list.head(), list.depth()};
   }

   Stmts parseBody()
   {
      if (peekIsChar('{'))
      {
         consume();
         const Stmts list = parseStatements();
         expectChar('}');
         return list;
      }
      // One statement without braces. A lone ';' is not a statement in this grammar, so an empty
      // body has to be written "{}".
      return parseStatement();
   }

   Stmts parseIf()
   {
      // The keyword token carries its line in intValue. It is taken now because the node is made
      // only after the whole body has been read.
      const U32 line = static_cast<U32>(consume().intValue);
      expectChar('(');
      const Expr test = parseExpression();
      expectChar(')');
      const Stmts thenList = parseBody();
      Stmts elseList = {nullptr, 0};
      // The innermost if looks for an else first, so an else belongs to the nearest if before it.
      // An "else if" is parsed as a nested statement and counts one more level of nesting and
      // depth per link.
      if (peekIs(TokenKind::Else))
      {
         consume();
         elseList = parseBody();
      }
      const U32 depth = deeper(test.depth, deeper(thenList.depth, elseList.depth));
      return {IfStmtNode::make(line, test.node, thenList.node, elseList.node, false), above(depth)};
   }

   Stmts parseWhile()
   {
      const U32 line = static_cast<U32>(consume().intValue);
      expectChar('(');
      const Expr test = parseExpression();
      expectChar(')');
      const Stmts body = parseBody();
      // All three loop forms share this node. A while loop has neither a start nor an end
      // expression, hence the nulls.
      return {LoopStmtNode::make(line, nullptr, test.node, nullptr, body.node, false),
              above(deeper(test.depth, body.depth))};
   }

   Stmts parseDo()
   {
      const U32 line = static_cast<U32>(consume().intValue);
      const Stmts body = parseBody();
      expect(TokenKind::While);
      expectChar('(');
      const Expr test = parseExpression();
      expectChar(')');
      // The last argument is true for this form alone, the one that has its body before its test.
      return {LoopStmtNode::make(line, nullptr, test.node, nullptr, body.node, true),
              above(deeper(test.depth, body.depth))};
   }

   Stmts parseFor()
   {
      const U32 line = static_cast<U32>(consume().intValue);
      expectChar('(');
      const Expr none = {nullptr, 0, false};
      // Each of the three parts may be left out and is then null. A part is one expression of any
      // kind: the statement flag is not asked for, and a comma list is not accepted.
      const Expr init = peekIsChar(';') ? none : parseExpression();
      expectChar(';');
      const Expr test = peekIsChar(';') ? none : parseExpression();
      expectChar(';');
      const Expr end = peekIsChar(')') ? none : parseExpression();
      expectChar(')');
      const Stmts body = parseBody();
      const U32 depth = deeper(deeper(init.depth, test.depth), deeper(end.depth, body.depth));
      return {LoopStmtNode::make(line, init.node, test.node, end.node, body.node, false), above(depth)};
   }

   // The values of one case, chained; with the switch expression they become one comparison.
   Expr parseCaseValues()
   {
      ListBuilder values;
      NestingGuard guard(0);
      for (;;)
      {
         const Expr value = parseExpression();
         values.add(value.node, value.depth);
         if (!peekIs(TokenKind::Or))
         {
            // Each value adds a comparison and a link of the || chain.
            return {values.exprHead(), values.depth() + 1, false};
         }
         consume();
         // A long list of values becomes a chain in the tree, so each further value takes a level
         // until the list is complete.
         guard.add(1);
      }
   }

   Stmts parseSwitch()
   {
      // The keyword chooses between text and number comparison for all clauses; rewriteSwitch is
      // given the choice at the end.
      const bool compareText = consume().kind == TokenKind::SwitchText;
      expectChar('(');
      const Expr switchExpr = parseExpression();
      expectChar(')');
      expectChar('{');

      // The clauses chain through their else lists: each case is the else part of the one
      // before, and the default the else part of the last.
      NestingGuard guard(0);
      IfStmtNode* first = nullptr;
      IfStmtNode* last = nullptr;
      U32 clauseCount = 0;
      U32 ownDepth = 0;
      for (;;)
      {
         // At least one case is required, so a switch that holds only a default is a parse error.
         const U32 line = static_cast<U32>(expect(TokenKind::Case).intValue);
         const Expr values = parseCaseValues();
         U32 valueCount = 0;
         for (StmtNode* value = values.node; value; value = value->next)
         {
            ++valueCount;
         }
         expectChar(':');
         const Stmts statements = parseStatements();
         // The clause's test is for now the bare chain of values; rewriteSwitch is handed the
         // switch expression once all clauses are linked.
         IfStmtNode* clause = IfStmtNode::make(line, values.node, statements.node, nullptr, false);
         if (last)
         {
            // Only an else part that is a further case sets propagate; a default is linked below
            // without it.
            last->elseList = clause;
            last->propagate = true;
         }
         else
         {
            first = clause;
         }
         last = clause;
         ++clauseCount;
         guard.add(1);
         // An upper bound: with a switch expression of depth 1, "case 1 or 2" has two values and
         // values.depth 1 + 1 = 2, which gives 2 + max(1, 2) = 4.
         const U32 testDepth = valueCount + deeper(switchExpr.depth, values.depth);
         ownDepth = deeper(ownDepth, deeper(testDepth, statements.depth));
         if (peekIs(TokenKind::Default))
         {
            consume();
            expectChar(':');
            const Stmts defaultList = parseStatements();
            last->elseList = defaultList.node;
            ownDepth = deeper(ownDepth, defaultList.depth);
            // Default ends the clauses, so a case written after it fails at the closing brace.
            break;
         }
         if (!peekIs(TokenKind::Case))
         {
            break;
         }
      }
      expectChar('}');
      // The last clause lies clauseCount links down the else chain. Two clauses with one value
      // each and leaves throughout have ownDepth 1 + 2 = 3, which gives 2 + 3 + 1 = 6. The limit
      // is tested before rewriteSwitch is called.
      const U32 depth = above(clauseCount + ownDepth);
      first->rewriteSwitch(switchExpr.node, compareText);
      return {first, depth};
   }

   Stmts parseDatablock()
   {
      consume();
      // Unlike in an object creation, class and name must be plain identifiers here, not
      // expressions.
      ExprNode* className = ConstantNode::make(expect(TokenKind::Identifier).text);
      expectChar('(');
      ExprNode* objectName = ConstantNode::make(expect(TokenKind::Identifier).text);
      const StringTableEntry parent = parseParentOpt();
      expectChar(')');
      expectChar('{');
      const Expr fields = parseFieldAssignments();
      // An empty block is refused.
      if (!fields.node)
      {
         fail();
      }
      expectChar('}');
      expectChar(';');
      ObjectDeclNode* node = ObjectDeclNode::make(className, objectName, parent, nullptr,
                                                  static_cast<SlotAssignNode*>(fields.node), nullptr);
      node->isDatablock = true;
      // Class and object name need no part in this: they have depth 1, and the one required field
      // already has at least 2.
      return {node, above(fields.depth)};
   }

   // Only calls, assignments and object creations may stand as expression statements.
   Stmts parseExpressionStatement(const Expr* prefix)
   {
      const Expr expr = parseExpression(prefix);
      // Refuses "a + 1;" and a lone "x;", whose results would go nowhere.
      if (!expr.statement)
      {
         fail();
      }
      expectChar(';');
      return {expr.node, expr.depth};
   }

   Stmts parseStatement()
   {
      NestingGuard guard(1);
      // Only looks at the token; the function for each statement consumes its own keyword, some of
      // them for the line it carries.
      switch (peek().kind)
      {
         case TokenKind::If:
            return parseIf();
         case TokenKind::While:
            return parseWhile();
         case TokenKind::Do:
            return parseDo();
         case TokenKind::For:
            return parseFor();
         case TokenKind::Datablock:
            return parseDatablock();
         case TokenKind::Switch:
         case TokenKind::SwitchText:
            return parseSwitch();
         case TokenKind::Break:
         {
            consume();
            if (peekIsChar(';'))
            {
               consume();
               return {BreakStmtNode::make(), 1};
            }
            // "break" is also a bare word, the object of a method call for one.
            const Expr word = {ConstantNode::make(StringTable::insert("break")), 1, false};
            // word outlives the call, which passes the pointer down to parseUnary as the operand
            // already read.
            return parseExpressionStatement(&word);
         }
         case TokenKind::Continue:
            consume();
            expectChar(';');
            return {ContinueStmtNode::make(), 1};
         case TokenKind::Return:
         {
            consume();
            if (peekIsChar(';'))
            {
               consume();
               return {ReturnStmtNode::make(nullptr), 1};
            }
            const Expr value = parseExpression();
            expectChar(';');
            return {ReturnStmtNode::make(value.node), above(value.depth)};
         }
         case TokenKind::DocComment:
            // A documentation comment is a whole statement and takes no semicolon.
            return {StrConstNode::make(consume().text, false, true), 1};
         default:
            return parseExpressionStatement(nullptr);
      }
   }

   // Reached from parseDeclaration and parsePackage only. Inside a block the function keyword
   // starts no statement and no expression, so definitions cannot nest.
   Stmts parseFunctionDefinition()
   {
      NestingGuard guard(1);
      consume();
      StringTableEntry name = expect(TokenKind::Identifier).text;
      StringTableEntry nameSpace = nullptr;
      if (peekIs(TokenKind::ColonColon))
      {
         consume();
         // The first identifier turns out to be the namespace only once ColonColon follows; until
         // then it is the function's name, and nameSpace stays null.
         nameSpace = name;
         name = expect(TokenKind::Identifier).text;
      }
      expectChar('(');
      ListBuilder parameters;
      if (peekIs(TokenKind::Variable))
      {
         for (;;)
         {
            parameters.add(VarNode::make(consume().text, nullptr), 1);
            if (!peekIsChar(','))
            {
               break;
            }
            consume();
            // A comma must be followed by another parameter.
            if (!peekIs(TokenKind::Variable))
            {
               fail();
            }
         }
      }
      expectChar(')');
      expectChar('{');
      const Stmts body = parseStatements();
      expectChar('}');
      VarNode* firstParameter = static_cast<VarNode*>(parameters.head());
      // The parameters are leaves of depth 1, which above(body.depth) reaches even for an empty
      // body.
      return {FunctionDeclStmtNode::make(name, nameSpace, firstParameter, body.node), above(body.depth)};
   }

   Stmts parsePackage()
   {
      consume();
      const StringTableEntry name = expect(TokenKind::Identifier).text;
      expectChar('{');
      // A package holds functions only, and at least one, so the list returned to appendToRoot is
      // never null.
      if (!peekIs(TokenKind::Function))
      {
         fail();
      }
      ListBuilder functions;
      while (peekIs(TokenKind::Function))
      {
         const Stmts function = parseFunctionDefinition();
         functions.add(function.node, function.depth);
      }
      expectChar('}');
      expectChar(';');
      // Done once all functions are linked, by walking the chain that is then added to the root as
      // it stands.
      for (StmtNode* function = functions.head(); function; function = function->next)
      {
         function->assignPackage(name);
      }
      return {functions.head(), functions.depth()};
   }

   // declaration must not be null. It may be the head of a chain, as parsePackage returns, so the
   // tail is moved on to the last node; otherwise the next declaration would cut off the rest.
   void appendToRoot(StmtNode* declaration)
   {
      if (sParser.rootTail)
      {
         sParser.rootTail->next = declaration;
      }
      else
      {
         sParser.root = declaration;
      }
      sParser.rootTail = declaration;
      while (sParser.rootTail->next)
      {
         sParser.rootTail = sParser.rootTail->next;
      }
   }

   void parseDeclaration()
   {
      // The depths returned here are dropped: above() has already ended the parse wherever a tree
      // grew too deep.
      switch (peek().kind)
      {
         case TokenKind::Function:
            appendToRoot(parseFunctionDefinition().node);
            break;
         case TokenKind::Package:
            appendToRoot(parsePackage().node);
            break;
         default:
            appendToRoot(parseStatement().node);
            break;
      }
   }
}

// Reads tokens from ScriptLexer until the End token; preparing the lexer's input is left to the
// caller. An empty script succeeds with a null root.
ScriptParser::Result ScriptParser::parse()
{
   sParser = ParserState();
   // Must be set before the first NestingGuard: with a base of 0 the unsigned difference would
   // wrap to a huge number, and each parse would end at once as an overflow.
   sParser.stackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
   try
   {
      while (!peekIs(TokenKind::End))
      {
         parseDeclaration();
      }
      return Success;
   }
   catch (const ParseFailure& failure)
   {
      // Declarations completed before the failure are still linked under the root.
      return failure.result;
   }
}

// The tree of the latest parse() call, to be used after Success; after a failure it holds only the
// part read until then.
StmtNode* ScriptParser::getRootStatement()
{
   return sParser.root;
}
