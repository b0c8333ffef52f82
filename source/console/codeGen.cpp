// The size and emit passes of every syntax tree node. Each node's emit pass writes exactly the
// number of words its size pass returned; the jump offsets a statement needs are remembered
// by its size pass.
#include "console/ast.h"

#include "console/console.h"
#include "console/scriptNumbers.h"
#include "core/tVector.h"
#include "math/mMathFn.h"

namespace
{
   // How warnings name evaluated text, which has no file.
   const char* displayName(const char* fileName)
   {
      return fileName ? fileName : "<input>";
   }

   // The kind an if, loop or conditional tests in: Int when the test prefers it, else Float.
   ValueKind testKind(const ExprNode* test)
   {
      // Text and None fall into the Float case too, so a test that prefers text is judged by its
      // number. The size passes store the answer as integerTest, which the emit passes then use.
      return test->preferredKind() == ValueKind::Int ? ValueKind::Int : ValueKind::Float;
   }

   Opcode jumpIfZero(bool integerTest)
   {
      return integerTest ? OpJumpIfIntZero : OpJumpIfFloatZero;
   }

   Opcode jumpIfNonzero(bool integerTest)
   {
      return integerTest ? OpJumpIfIntNonzero : OpJumpIfFloatNonzero;
   }

   // A kind other than Int and Float gives the text form, None included, so VarNode::emitExpr
   // returns on None before it gets here.
   Opcode loadVarOp(ValueKind kind)
   {
      return kind == ValueKind::Int     ? OpLoadVarInt
             : kind == ValueKind::Float ? OpLoadVarFloat
                                        : OpLoadVarText;
   }

   Opcode storeVarOp(ValueKind kind)
   {
      return kind == ValueKind::Int     ? OpStoreVarInt
             : kind == ValueKind::Float ? OpStoreVarFloat
                                        : OpStoreVarText;
   }

   Opcode loadFieldOp(ValueKind kind)
   {
      return kind == ValueKind::Int     ? OpLoadFieldInt
             : kind == ValueKind::Float ? OpLoadFieldFloat
                                        : OpLoadFieldText;
   }

   Opcode storeFieldOp(ValueKind kind)
   {
      return kind == ValueKind::Int     ? OpStoreFieldInt
             : kind == ValueKind::Float ? OpStoreFieldFloat
                                        : OpStoreFieldText;
   }

   // Words for an indexed variable's lookup: the name and the index text joined.
   U32 sizeIndexedLookup(ExprNode* index)
   {
      // In order: OpPushIdent with its name, OpTextAppend, the index text, OpTextEndAppend and the
      // find instruction. Any change to emitIndexedLookup has to be matched here, as four nodes
      // size their lookups with this sum.
      return 2 + 1 + index->sizeExpr(ValueKind::Text) + 1 + 1;
   }

   // The name becomes the current text, the index text is built behind it, and ending the append
   // joins the two; findOp then looks up the variable spelled by the result. The name $a with the
   // index 3 reaches $a3. Callers that only read pass OpFindVarByText, those that store pass
   // OpFindOrCreateVarByText.
   U32 emitIndexedLookup(CodeStream& code, U32 ip, StringTableEntry name, ExprNode* index, Opcode findOp)
   {
      ip = code.writeOp(ip, OpPushIdent);
      ip = code.writeIdent(ip, name);
      ip = code.writeOp(ip, OpTextAppend);
      ip = index->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextEndAppend);
      return code.writeOp(ip, findOp);
   }

   // Pushes the value of a constant text for the requested kind; the size pass chose index.
   U32 emitTextConstant(CodeStream& code, U32 ip, ValueKind requested, Opcode textOp, U32 index, F64 number)
   {
      // What index means depends on the kind: a place in the float table for Float, in the text
      // table or the identifiers for Text, and nothing for Int, whose number is truncated and
      // written into the code itself. A constant 2.7 requested as Int is pushed as 2. None writes
      // no word, which matches the size of 0 its callers return.
      switch (requested)
      {
         case ValueKind::Int:
            ip = code.writeOp(ip, OpPushInt);
            return code.writeInt(ip, mTruncToS32(number));
         case ValueKind::Float:
            ip = code.writeOp(ip, OpPushFloat);
            return code.write(ip, index);
         case ValueKind::Text:
            ip = code.writeOp(ip, textOp);
            return code.write(ip, index);
         case ValueKind::None:
            break;
      }
      return ip;
   }
}

// Has to run over a list before emitStatementList does, since the nodes store their offsets, kinds
// and constant indexes while being sized. loopDepth counts the loops around the list within the
// same function.
U32 sizeStatementList(StmtNode* list, U32 loopDepth)
{
   U32 size = 0;
   for (StmtNode* statement = list; statement; statement = statement->next)
   {
      size += statement->sizeStmt(loopDepth);
   }
   return size;
}

// The targets are absolute code positions handed down unchanged, so an if inside a loop passes on
// that loop's targets. Zero for both means that no loop surrounds the list.
U32 emitStatementList(StmtNode* list, CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget)
{
   for (StmtNode* statement = list; statement; statement = statement->next)
   {
      ip = statement->emitStmt(code, ip, continueTarget, breakTarget);
   }
   return ip;
}

// Requesting None makes the expression leave no value behind, so a statement that only reads a
// variable takes no words. Its line record is counted all the same, because emitStmt adds one
// whatever the expression's size.
U32 ExprNode::sizeStmt(U32)
{
   Compiler::countLineRecord();
   return sizeExpr(ValueKind::None);
}

U32 ExprNode::emitStmt(CodeStream& code, U32 ip, U32, U32)
{
   code.addLineRecord(line, ip);
   return emitExpr(code, ip, ValueKind::None);
}

U32 BreakStmtNode::sizeStmt(U32 loopDepth)
{
   // A function body is sized from depth 0, so a break in it never counts a loop around the
   // declaration. The ignored statement takes no words and no line record, and emitStmt has to
   // skip both as well.
   if (loopDepth == 0)
   {
      Con::warn("%s (%d): break outside of loop... ignoring.", displayName(fileName), static_cast<S32>(line));
      return 0;
   }
   Compiler::countLineRecord();
   return 2;
}

U32 BreakStmtNode::emitStmt(CodeStream& code, U32 ip, U32, U32 breakTarget)
{
   // Zero can stand for "no loop" because it is never a real target here: a loop holding this
   // break has at least the break's own two words before its end.
   if (breakTarget == 0)
   {
      return ip;
   }
   code.addLineRecord(line, ip);
   ip = code.writeOp(ip, OpJump);
   return code.write(ip, breakTarget);
}

U32 ContinueStmtNode::sizeStmt(U32 loopDepth)
{
   if (loopDepth == 0)
   {
      Con::warn("%s (%d): continue outside of loop... ignoring.", displayName(fileName),
                static_cast<S32>(line));
      return 0;
   }
   Compiler::countLineRecord();
   return 2;
}

// The target is the loop's end expression where it has one, otherwise its closing test, so a
// continue still steps the counter of a for loop.
U32 ContinueStmtNode::emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32)
{
   if (continueTarget == 0)
   {
      return ip;
   }
   code.addLineRecord(line, ip);
   ip = code.writeOp(ip, OpJump);
   return code.write(ip, continueTarget);
}

U32 ReturnStmtNode::sizeStmt(U32)
{
   Compiler::countLineRecord();
   // The value is requested as text whatever it prefers, and the extra word is OpReturn, which is
   // written with or without a value.
   return (value ? value->sizeExpr(ValueKind::Text) : 0) + 1;
}

U32 ReturnStmtNode::emitStmt(CodeStream& code, U32 ip, U32, U32)
{
   code.addLineRecord(line, ip);
   if (value)
   {
      ip = value->emitExpr(code, ip, ValueKind::Text);
   }
   return code.writeOp(ip, OpReturn);
}

U32 IfStmtNode::sizeStmt(U32 loopDepth)
{
   Compiler::countLineRecord();
   // Remembered so that the emit pass requests the test in the kind it was sized in and picks the
   // jump that pops the matching stack.
   integerTest = testKind(test) == ValueKind::Int;
   U32 size = test->sizeExpr(testKind(test)) + 2;
   size += sizeStatementList(thenList, loopDepth);
   if (elseList)
   {
      // The two words are the jump that ends the then branch. They are added before elseOffset is
      // taken, so a failed test lands behind that jump, on the first else word. With a test of 3
      // words, a then list of 4 and an else list of 5, elseOffset is 3 + 2 + 4 + 2 = 11 and
      // endOffset is 16; without the else both are 9.
      size += 2;
      elseOffset = size;
      size += sizeStatementList(elseList, loopDepth);
   }
   else
   {
      elseOffset = size;
   }
   endOffset = size;
   return size;
}

U32 IfStmtNode::emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget)
{
   // The stored offsets count from the statement's first word, while jumps take absolute
   // positions, so each target is start plus an offset. start has to be taken before anything is
   // written.
   const U32 start = ip;
   code.addLineRecord(line, ip);
   ip = test->emitExpr(code, ip, integerTest ? ValueKind::Int : ValueKind::Float);
   ip = code.writeOp(ip, jumpIfZero(integerTest));
   ip = code.write(ip, start + elseOffset);
   ip = emitStatementList(thenList, code, ip, continueTarget, breakTarget);
   if (elseList)
   {
      ip = code.writeOp(ip, OpJump);
      ip = code.write(ip, start + endOffset);
      ip = emitStatementList(elseList, code, ip, continueTarget, breakTarget);
   }
   return ip;
}

U32 LoopStmtNode::sizeStmt(U32 loopDepth)
{
   Compiler::countLineRecord();
   integerTest = testKind(test) == ValueKind::Int;
   U32 size = init ? init->sizeExpr(ValueKind::None) : 0;
   // The test is written twice but sized once, so its constants warn only once.
   const U32 testSize = test->sizeExpr(testKind(test)) + 2;
   // Only a loop that tests first has the test and its exit jump ahead of the body; a do loop
   // enters the body at once.
   if (!isDoLoop)
   {
      size += testSize;
   }
   bodyStartOffset = size;
   size += sizeStatementList(body, loopDepth + 1);
   // An example with an init of 4 words, a test of 3 plus its jump's 2, a body of 6 and an end
   // expression of 4: the body starts at 4 + 5 = 9, continue goes to 15, the closing test starts
   // at 19 and break goes to 24, which is also the loop's size.
   continueOffset = size;
   if (end)
   {
      size += end->sizeExpr(ValueKind::None);
   }
   size += testSize;
   breakOffset = size;
   return size;
}

// The targets of an outer loop are ignored, as break and continue in the body belong to this loop.
// The offsets stored by sizeStmt already give the end of the loop, so the forward jumps need no
// patching.
U32 LoopStmtNode::emitStmt(CodeStream& code, U32 ip, U32, U32)
{
   const U32 start = ip;
   const ValueKind kind = integerTest ? ValueKind::Int : ValueKind::Float;
   code.addLineRecord(line, ip);
   if (init)
   {
      ip = init->emitExpr(code, ip, ValueKind::None);
   }
   if (!isDoLoop)
   {
      ip = test->emitExpr(code, ip, kind);
      ip = code.writeOp(ip, jumpIfZero(integerTest));
      // A test that fails before the first pass leaves the loop without running the body or the
      // end expression.
      ip = code.write(ip, start + breakOffset);
   }
   ip = emitStatementList(body, code, ip, start + continueOffset, start + breakOffset);
   if (end)
   {
      ip = end->emitExpr(code, ip, ValueKind::None);
   }
   // The second copy of the test uses the constant indexes stored when it was sized once. It jumps
   // back to the body's first word while it holds and falls out of the loop otherwise, so the
   // first copy runs once per entry to the loop.
   ip = test->emitExpr(code, ip, kind);
   ip = code.writeOp(ip, jumpIfNonzero(integerTest));
   return code.write(ip, start + bodyStartOffset);
}

U32 FunctionDeclStmtNode::sizeStmt(U32)
{
   // A run started by a call reads its constants from the function tables, and top-level code from
   // the global ones. The body therefore has to be sized between this switch and the one back, or
   // its constant indexes would point into the wrong tables.
   Compiler::useFunctionTables(true);
   Compiler::addIdentifier(name);
   Compiler::addIdentifier(nameSpace);
   Compiler::addIdentifier(package);
   for (StmtNode* parameter = parameters; parameter; parameter = parameter->next)
   {
      // The cast is unchecked: the parameter list must hold VarNodes and nothing else.
      Compiler::addIdentifier(static_cast<VarNode*>(parameter)->name);
   }
   const U32 bodySize = sizeStatementList(body, 0);
   Compiler::countLineRecord();
   Compiler::useFunctionTables(false);
   // The 8 words are the seven before the parameters (opcode, name, namespace, package, body flag,
   // end, parameter count) and the closing OpReturn. Two parameters and a body of 10 words give
   // 20. The offset doubles as the statement's size.
   endOffset = bodySize + parameterCount + 8;
   return endOffset;
}

U32 FunctionDeclStmtNode::emitStmt(CodeStream& code, U32 ip, U32, U32)
{
   const U32 start = ip;
   ip = code.writeOp(ip, OpDefineFunction);
   ip = code.writeIdent(ip, name);
   ip = code.writeIdent(ip, nameSpace);
   ip = code.writeIdent(ip, package);
   // CodeBlock::exec finds the parameter count and the parameters by fixed distances from the name
   // word, so the order of these words cannot change here alone. A body flag of 0 makes the
   // interpreter register the function without a code position.
   ip = code.write(ip, body ? 1 : 0);
   // Running the definition only registers the function; the interpreter then continues at this
   // position, past the body.
   ip = code.write(ip, start + endOffset);
   ip = code.write(ip, parameterCount);
   for (StmtNode* parameter = parameters; parameter; parameter = parameter->next)
   {
      ip = code.writeIdent(ip, static_cast<VarNode*>(parameter)->name);
   }
   // Zero targets keep a break or continue in the body from jumping into a loop around the
   // declaration.
   ip = emitStatementList(body, code, ip, 0, 0);
   // The declaration's line belongs to the closing return, so its record is added after those of
   // the body, and the records keep the order of their code positions.
   code.addLineRecord(line, ip);
   // Written even behind a body that ends in a return of its own. The interpreter does not check
   // for the end of the code as it steps, so running off the last statement has to meet a return.
   return code.writeOp(ip, OpReturn);
}

namespace
{
   // The links of a left-associative chain, from the node the pass reached down to the link
   // whose left operand ends the chain. Each pass handles a chain in loops over these.
   template<class Link>
   Vector<Link*> chainLinks(Link* root)
   {
      // Counted first: the vector grows by a fixed step, which a chain of tens of thousands of
      // links would make quadratic.
      U32 length = 1;
      // Walks the left operands without recursion, so a very long chain does not use up the native
      // stack. The cast is valid only while continuesChain holds, which has to mean that left is a
      // node of the same class.
      for (Link* link = root; link->continuesChain(); link = static_cast<Link*>(link->left))
      {
         length++;
      }
      Vector<Link*> links;
      links.reserve(length);
      // The root is added before the check, so the result holds at least one link and links.last()
      // is valid for the callers. For a - b - c the links are the whole expression, then a - b,
      // whose left operand is a.
      for (Link* link = root;; link = static_cast<Link*>(link->left))
      {
         links.push_back(link);
         if (!link->continuesChain())
         {
            return links;
         }
      }
   }
}

// Right operands are evaluated before left ones, so a chain's right operands come first, from
// the top link down, then the chain's first operand, then the operators from the bottom link up.
U32 FloatBinaryExprNode::sizeExpr(ValueKind requested)
{
   const Vector<FloatBinaryExprNode*> links = chainLinks(this);
   U32 size = 0;
   for (FloatBinaryExprNode* link : links)
   {
      size += link->right->sizeExpr(ValueKind::Float) + 1;
   }
   size += links.last()->left->sizeExpr(ValueKind::Float);
   // The links pass floats to each other, so only the root's result may need converting to the
   // requested kind.
   return size + Compiler::conversionSize(ValueKind::Float, requested);
}

U32 FloatBinaryExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   const Vector<FloatBinaryExprNode*> links = chainLinks(this);
   for (FloatBinaryExprNode* link : links)
   {
      ip = link->right->emitExpr(code, ip, ValueKind::Float);
   }
   ip = links.last()->left->emitExpr(code, ip, ValueKind::Float);
   // The arithmetic instructions take their left operand from the top of the stack. For a - b - c
   // the pushes are c, b, a; the first subtraction leaves a - b on top of c, and the second gives
   // (a - b) - c. Any other order of operands would swap the sides of a subtraction or division.
   for (U32 i = links.size(); i-- > 0;)
   {
      ip = code.writeOp(ip, links[i]->op);
   }
   return Compiler::writeConversion(code, ip, ValueKind::Float, requested);
}

// A link's result goes to the link above it as that link's operand kind. Short-circuit links
// evaluate left to right: the chain's first operand, then each link's jump and right operand.
U32 IntBinaryExprNode::sizeExpr(ValueKind requested)
{
   const Vector<IntBinaryExprNode*> links = chainLinks(this);
   U32 size = 0;
   // The root answers for the whole chain, so continuesChain must join only links that agree on
   // this. The two forms differ in evaluation order and in words per link: two for a jump with its
   // target, one for a plain operator.
   if (isShortCircuit())
   {
      size += links.last()->left->sizeExpr(ValueKind::Int);
      for (U32 i = links.size(); i-- > 0;)
      {
         size += 2 + links[i]->right->sizeExpr(ValueKind::Int);
      }
   }
   else
   {
      for (IntBinaryExprNode* link : links)
      {
         size += link->right->sizeExpr(link->operandKind) + 1;
      }
      size += links.last()->left->sizeExpr(links.last()->operandKind);
   }
   for (U32 i = 0; i < links.size(); i++)
   {
      // links[i - 1] is the link above links[i]. Where it works on floats, the integer result
      // below it needs a conversion in between; the root's result is converted to what the caller
      // requested.
      size += Compiler::conversionSize(ValueKind::Int, i == 0 ? requested : links[i - 1]->operandKind);
   }
   return size;
}

U32 IntBinaryExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   const Vector<IntBinaryExprNode*> links = chainLinks(this);
   if (isShortCircuit())
   {
      ip = links.last()->left->emitExpr(code, ip, ValueKind::Int);
      for (U32 i = links.size(); i-- > 0;)
      {
         // The jump keeps the left value as the result when it already decides the outcome;
         // otherwise it pops that value and the right operand supplies the result. The operands
         // are not reduced to 0 or 1: 5 && 7 leaves 7, 0 && 7 leaves 0 and 4 || 3 leaves 4.
         ip = code.writeOp(ip, links[i]->op == OpIntLogicalAnd ? OpJumpIfIntZeroKeep : OpJumpIfIntNonzeroKeep);
         const U32 targetWord = ip;
         ip = links[i]->right->emitExpr(code, ip + 1, ValueKind::Int);
         // The target is known only once the right operand is written, so the word left open is
         // filled now. It points ahead of the conversion, so the kept value and the right
         // operand's value are both converted.
         code.write(targetWord, ip);
         // Between links the value stays an integer for the next jump. The size pass takes
         // operandKind at this point, so the passes agree only if short-circuit links have Int as
         // their operandKind.
         ip = Compiler::writeConversion(code, ip, ValueKind::Int, i == 0 ? requested : ValueKind::Int);
      }
      return ip;
   }
   for (IntBinaryExprNode* link : links)
   {
      ip = link->right->emitExpr(code, ip, link->operandKind);
   }
   ip = links.last()->left->emitExpr(code, ip, links.last()->operandKind);
   for (U32 i = links.size(); i-- > 0;)
   {
      ip = code.writeOp(ip, links[i]->op);
      // The conversion has to follow its operator at once, before the link above runs, since that
      // link takes its left operand from the stack of its own operandKind.
      ip = Compiler::writeConversion(code, ip, ValueKind::Int, i == 0 ? requested : links[i - 1]->operandKind);
   }
   return ip;
}

U32 StreqExprNode::sizeExpr(ValueKind requested)
{
   return left->sizeExpr(ValueKind::Text) + 1 + right->sizeExpr(ValueKind::Text) + 1 + (equal ? 0 : 1) +
          Compiler::conversionSize(ValueKind::Int, requested);
}

U32 StreqExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = left->emitExpr(code, ip, ValueKind::Text);
   // The nul closes the left text and keeps it on the string stack while the right one is built
   // behind it, so that OpTextCompare has both.
   ip = code.writeOp(ip, OpTextAppendNul);
   ip = right->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpTextCompare);
   if (!equal)
   {
      // The comparison pushes 1 for equal texts, so the unequal form needs this extra instruction,
      // the one word sizeExpr adds when equal is false.
      ip = code.writeOp(ip, OpIntNot);
   }
   return Compiler::writeConversion(code, ip, ValueKind::Int, requested);
}

// Text chains evaluate left to right: the chain's first operand, then each link's right operand.
U32 StrcatExprNode::sizeExpr(ValueKind requested)
{
   const Vector<StrcatExprNode*> links = chainLinks(this);
   U32 size = links.last()->left->sizeExpr(ValueKind::Text);
   for (U32 i = links.size(); i-- > 0;)
   {
      // A separator takes an instruction and the character's word, a plain join one instruction;
      // the last word is OpTextEndAppend.
      size += (links[i]->separator ? 2 : 1) + links[i]->right->sizeExpr(ValueKind::Text) + 1;
   }
   return size + Compiler::conversionSize(ValueKind::Text, requested);
}

U32 StrcatExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   const Vector<StrcatExprNode*> links = chainLinks(this);
   ip = links.last()->left->emitExpr(code, ip, ValueKind::Text);
   // Each link ends its append before the next begins, so the chain itself holds one open append
   // at a time, however long it is.
   for (U32 i = links.size(); i-- > 0;)
   {
      if (links[i]->separator)
      {
         ip = code.writeOp(ip, OpTextAppendChar);
         // The cast to U8 keeps a character above 127 from being sign-extended into a large code
         // word where char is signed.
         ip = code.write(ip, static_cast<U8>(links[i]->separator));
      }
      else
      {
         ip = code.writeOp(ip, OpTextAppend);
      }
      ip = links[i]->right->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextEndAppend);
   }
   return Compiler::writeConversion(code, ip, ValueKind::Text, requested);
}

U32 CommaCatExprNode::sizeExpr(ValueKind requested)
{
   const Vector<CommaCatExprNode*> links = chainLinks(this);
   U32 size = links.last()->left->sizeExpr(ValueKind::Text);
   for (U32 i = links.size(); i-- > 0;)
   {
      // Unlike StrcatExprNode, a link has a fixed joining instruction without an operand: the
      // operands 1, 2 and 3 give the text 1_2_3.
      size += 1 + links[i]->right->sizeExpr(ValueKind::Text) + 1;
   }
   return size + Compiler::conversionSize(ValueKind::Text, requested);
}

U32 CommaCatExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   const Vector<CommaCatExprNode*> links = chainLinks(this);
   ip = links.last()->left->emitExpr(code, ip, ValueKind::Text);
   for (U32 i = links.size(); i-- > 0;)
   {
      ip = code.writeOp(ip, OpTextAppendUnderscore);
      ip = links[i]->right->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextEndAppend);
   }
   // Such a text, 1_2 for example, is meant as an index and not as a number. The conversion is
   // still written, since the size pass has counted its words.
   if (requested == ValueKind::Int || requested == ValueKind::Float)
   {
      Con::warn("%s (%d): converting comma string to a number... probably wrong.", displayName(fileName),
                static_cast<S32>(line));
   }
   return Compiler::writeConversion(code, ip, ValueKind::Text, requested);
}

U32 IntUnaryExprNode::sizeExpr(ValueKind requested)
{
   const ValueKind operandPreference = operand->preferredKind();
   // Only a ! on an operand that prefers Float or Text is computed on a float. Truncating first
   // would change the answer: !0.5 is 0, but 0.5 cut to the integer 0 would give 1. A complement
   // takes an integer whatever its operand prefers.
   integerOperand =
      !(op == '!' && (operandPreference == ValueKind::Float || operandPreference == ValueKind::Text));
   return operand->sizeExpr(integerOperand ? ValueKind::Int : ValueKind::Float) + 1 +
          Compiler::conversionSize(ValueKind::Int, requested);
}

U32 IntUnaryExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = operand->emitExpr(code, ip, integerOperand ? ValueKind::Int : ValueKind::Float);
   // All three instructions leave an integer, OpFloatNot included, which is why the conversion
   // starts from Int in each case.
   ip = code.writeOp(ip, !integerOperand ? OpFloatNot : op == '!' ? OpIntNot : OpIntComplement);
   return Compiler::writeConversion(code, ip, ValueKind::Int, requested);
}

U32 FloatUnaryExprNode::sizeExpr(ValueKind requested)
{
   return operand->sizeExpr(ValueKind::Float) + 1 + Compiler::conversionSize(ValueKind::Float, requested);
}

U32 FloatUnaryExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = operand->emitExpr(code, ip, ValueKind::Float);
   ip = code.writeOp(ip, OpFloatNegate);
   return Compiler::writeConversion(code, ip, ValueKind::Float, requested);
}

U32 ConditionalExprNode::sizeExpr(ValueKind requested)
{
   integerTest = testKind(test) == ValueKind::Int;
   // Each 2 is a jump with its target: one to the false side, one over it. Both sides are
   // requested in the caller's kind, so they leave the same thing behind and nothing has to be
   // converted where they meet.
   return test->sizeExpr(testKind(test)) + 2 + trueExpr->sizeExpr(requested) + 2 +
          falseExpr->sizeExpr(requested);
}

U32 ConditionalExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = test->emitExpr(code, ip, integerTest ? ValueKind::Int : ValueKind::Float);
   ip = code.writeOp(ip, jumpIfZero(integerTest));
   // No offsets are stored for this node; the target words are left open and filled in once known.
   // With each part 2 words long and the code starting at 0, the open words are 3 and 7, the false
   // side starts at 8 and the end is 10, so word 3 gets 8 and word 7 gets 10.
   const U32 falseTargetWord = ip;
   ip = trueExpr->emitExpr(code, ip + 1, requested);
   ip = code.writeOp(ip, OpJump);
   const U32 endTargetWord = ip;
   // One past ip, because ip is still the open target word of the jump that ends the true side.
   code.write(falseTargetWord, ip + 1);
   ip = falseExpr->emitExpr(code, ip + 1, requested);
   code.write(endTargetWord, ip);
   return ip;
}

U32 VarNode::sizeExpr(ValueKind requested)
{
   // A read whose value is not wanted is left out entirely, its index expression included, so a
   // call inside the index does not run either. emitExpr makes the same test.
   if (requested == ValueKind::None)
   {
      return 0;
   }
   Compiler::addIdentifier(name);
   // The last word is the load, which yields the requested kind directly, so no conversion is
   // added.
   return (index ? sizeIndexedLookup(index) : 2) + 1;
}

U32 VarNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   if (requested == ValueKind::None)
   {
      return ip;
   }
   if (index)
   {
      ip = emitIndexedLookup(code, ip, name, index, OpFindVarByText);
   }
   else
   {
      ip = code.writeOp(ip, OpFindVar);
      ip = code.writeIdent(ip, name);
   }
   return code.writeOp(ip, loadVarOp(requested));
}

U32 IntNode::sizeExpr(ValueKind requested)
{
   // constantIndex points into the float or the text table depending on the request, so emitExpr
   // has to be called with the kind used here. Int needs no table, as its value stands in the
   // code.
   switch (requested)
   {
      case ValueKind::None:
         return 0;
      case ValueKind::Int:
         break;
      case ValueKind::Float:
         constantIndex = Compiler::getCurrentFloatTable().add(value);
         break;
      case ValueKind::Text:
         constantIndex = Compiler::getCurrentTextTable().addInt(value);
         break;
   }
   return 2;
}

U32 IntNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   // Writes the integer as it is, without the trip through F64 and back that emitTextConstant
   // would make.
   if (requested == ValueKind::Int)
   {
      ip = code.writeOp(ip, OpPushInt);
      return code.writeInt(ip, value);
   }
   return emitTextConstant(code, ip, requested, OpPushText, constantIndex, value);
}

U32 FloatNode::sizeExpr(ValueKind requested)
{
   switch (requested)
   {
      case ValueKind::None:
         return 0;
      case ValueKind::Int:
         break;
      case ValueKind::Float:
         constantIndex = Compiler::getCurrentFloatTable().add(value);
         break;
      case ValueKind::Text:
         constantIndex = Compiler::getCurrentTextTable().addFloat(value);
         break;
   }
   return 2;
}

U32 FloatNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   return emitTextConstant(code, ip, requested, OpPushText, constantIndex, value);
}

U32 StrConstNode::sizeExpr(ValueKind requested)
{
   // Checked before None because a documentation text is written even where it stands as a
   // statement and its value is dropped. It takes two words whatever was requested, so emitExpr
   // tests documentation first as well.
   if (documentation || requested == ValueKind::Text)
   {
      constantIndex = Compiler::getCurrentTextTable().add(text, true, tag && !documentation);
      return 2;
   }
   if (requested == ValueKind::None)
   {
      return 0;
   }
   // Converted once here, with the file and line at hand, and kept for the emit pass, which
   // truncates it for Int or refers to its table entry for Float.
   number = Compiler::textConstantToNumber(text, fileName, line);
   if (requested == ValueKind::Float)
   {
      constantIndex = Compiler::getCurrentFloatTable().add(number);
   }
   return 2;
}

U32 StrConstNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   if (documentation)
   {
      ip = code.writeOp(ip, OpDocText);
      return code.write(ip, constantIndex);
   }
   return emitTextConstant(code, ip, requested, tag ? OpPushTag : OpPushText, constantIndex, number);
}

U32 ConstantNode::sizeExpr(ValueKind requested)
{
   switch (requested)
   {
      case ValueKind::None:
         return 0;
      case ValueKind::Text:
         // As text the constant is pushed as an identifier and has no entry in the text table, so
         // constantIndex stays unset and emitExpr has to handle Text before calling
         // emitTextConstant.
         Compiler::addIdentifier(ident);
         return 2;
      case ValueKind::Int:
      case ValueKind::Float:
         break;
   }
   number = Compiler::textConstantToNumber(ident, fileName, line);
   if (requested == ValueKind::Float)
   {
      constantIndex = Compiler::getCurrentFloatTable().add(number);
   }
   return 2;
}

U32 ConstantNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   if (requested == ValueKind::Text)
   {
      ip = code.writeOp(ip, OpPushIdent);
      return code.writeIdent(ip, ident);
   }
   return emitTextConstant(code, ip, requested, OpPushIdent, constantIndex, number);
}

U32 AssignExprNode::sizeExpr(ValueKind requested)
{
   // The value is computed in the kind it prefers, then in the requested kind, and as text if
   // neither says anything. The choice is stored because emitExpr needs it for the value, the
   // store instruction and the final conversion.
   valueKind = value->preferredKind();
   if (valueKind == ValueKind::None)
   {
      valueKind = requested;
   }
   if (valueKind == ValueKind::None)
   {
      valueKind = ValueKind::Text;
   }
   Compiler::addIdentifier(varName);
   U32 size = value->sizeExpr(valueKind);
   if (index)
   {
      // The two words set a text value aside and bring it back around the indexed lookup. Numbers
      // wait on their own stacks, which building the name does not touch.
      const U32 textWords = valueKind == ValueKind::Text ? 2 : 0;
      size += textWords + sizeIndexedLookup(index);
   }
   else
   {
      size += 2;
   }
   return size + 1 + Compiler::conversionSize(valueKind, requested);
}

U32 AssignExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = value->emitExpr(code, ip, valueKind);
   if (index)
   {
      // A text value is set aside while the variable's name is built on the string stack.
      if (valueKind == ValueKind::Text)
      {
         ip = code.writeOp(ip, OpTextAppend);
      }
      ip = emitIndexedLookup(code, ip, varName, index, OpFindOrCreateVarByText);
      if (valueKind == ValueKind::Text)
      {
         // Drops the built name and makes the value the current text again, which OpStoreVarText
         // then stores.
         ip = code.writeOp(ip, OpTextEndAppendCut);
      }
   }
   else
   {
      ip = code.writeOp(ip, OpFindOrCreateVar);
      ip = code.writeIdent(ip, varName);
   }
   // The store leaves the value where it was, so an assignment can be used as an operand; the
   // conversion that follows turns it into the requested kind or drops it.
   ip = code.writeOp(ip, storeVarOp(valueKind));
   return Compiler::writeConversion(code, ip, valueKind, requested);
}

U32 AssignOpExprNode::sizeExpr(ValueKind requested)
{
   Compiler::addIdentifier(varName);
   const U32 lookup = index ? sizeIndexedLookup(index) : 2;
   // The 3 words are the load, the operator and the store. One lookup serves both load and store,
   // so the index is evaluated once.
   return operand->sizeExpr(operandKind) + lookup + 3 + Compiler::conversionSize(operandKind, requested);
}

U32 AssignOpExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   // The operand goes first because operators take their left side from the top of the stack: for
   // %x -= 3 the 3 is pushed, then %x, and the subtraction gives %x - 3.
   ip = operand->emitExpr(code, ip, operandKind);
   if (index)
   {
      ip = emitIndexedLookup(code, ip, varName, index, OpFindOrCreateVarByText);
   }
   else
   {
      ip = code.writeOp(ip, OpFindOrCreateVar);
      ip = code.writeIdent(ip, varName);
   }
   ip = code.writeOp(ip, loadVarOp(operandKind));
   ip = code.writeOp(ip, op);
   ip = code.writeOp(ip, storeVarOp(operandKind));
   return Compiler::writeConversion(code, ip, operandKind, requested);
}

U32 TTagDerefNode::sizeExpr(ValueKind requested)
{
   switch (requested)
   {
      case ValueKind::None:
         return 0;
      case ValueKind::Int:
         break;
      case ValueKind::Float:
         constantIndex = Compiler::getCurrentFloatTable().add(0);
         break;
      case ValueKind::Text:
         constantIndex = Compiler::getCurrentTextTable().add("", true, false);
         break;
   }
   return 2;
}

U32 TTagDerefNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   return emitTextConstant(code, ip, requested, OpPushText, constantIndex, 0);
}

U32 FuncCallExprNode::sizeExpr(ValueKind requested)
{
   Compiler::addIdentifier(name);
   Compiler::addIdentifier(nameSpace);
   U32 size = 1;
   for (ExprNode* arg = args; arg; arg = arg->nextExpr())
   {
      size += arg->sizeExpr(ValueKind::Text) + 1;
   }
   // The 4 words are the call instruction, the name, the namespace and the call kind. A call
   // yields text, so a numeric request adds a conversion behind it.
   return size + 4 + Compiler::conversionSize(ValueKind::Text, requested);
}

U32 FuncCallExprNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = code.writeOp(ip, OpPushCallFrame);
   for (ExprNode* arg = args; arg; arg = arg->nextExpr())
   {
      // Each argument is finished by OpPushArg before the next begins, which fixes their order
      // from left to right inside the frame opened above.
      ip = arg->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpPushArg);
   }
   ip = code.writeOp(ip, callKind == CallPlain ? OpCallUnresolved : OpCall);
   ip = code.writeIdent(ip, name);
   ip = code.writeIdent(ip, nameSpace);
   ip = code.write(ip, callKind);
   return Compiler::writeConversion(code, ip, ValueKind::Text, requested);
}

U32 SlotAccessNode::sizeExpr(ValueKind requested)
{
   if (requested == ValueKind::None)
   {
      return 0;
   }
   Compiler::addIdentifier(field);
   // With an index there are its text, the append that sets it aside, and the two instructions
   // that bring it back and select it.
   U32 size = index ? index->sizeExpr(ValueKind::Text) + 1 + 2 : 0;
   size += object->sizeExpr(ValueKind::Text) + 1 + 2;
   return size + 1;
}

U32 SlotAccessNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   if (requested == ValueKind::None)
   {
      return ip;
   }
   if (index)
   {
      // The index text is built before the object's and set aside, because OpSelectObject takes
      // the object's name from the current text.
      ip = index->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextAppend);
   }
   ip = object->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpSelectObject);
   ip = code.writeOp(ip, OpSelectField);
   ip = code.writeIdent(ip, field);
   if (index)
   {
      // Cuts off the object's text and makes the index current again. It has to come after
      // OpSelectField, since selecting a field clears the index selected before.
      ip = code.writeOp(ip, OpTextEndAppendCut);
      ip = code.writeOp(ip, OpSelectFieldIndex);
   }
   return code.writeOp(ip, loadFieldOp(requested));
}

U32 InternalSlotAccessNode::sizeExpr(ValueKind requested)
{
   if (requested == ValueKind::None)
   {
      return 0;
   }
   return object->sizeExpr(ValueKind::Text) + 1 + name->sizeExpr(ValueKind::Text) + 2 +
          Compiler::conversionSize(ValueKind::Int, requested);
}

U32 InternalSlotAccessNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   if (requested == ValueKind::None)
   {
      return ip;
   }
   ip = object->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpSelectObject);
   ip = name->emitExpr(code, ip, ValueKind::Text);
   // Looks for the current text, the child's name, in the object selected before it, and pushes
   // the child's id, or 0 when there is none. The result is therefore converted from Int.
   ip = code.writeOp(ip, OpFindChild);
   ip = code.write(ip, recursive ? 1 : 0);
   return Compiler::writeConversion(code, ip, ValueKind::Int, requested);
}

U32 SlotAssignNode::sizeExpr(ValueKind requested)
{
   Compiler::addIdentifier(field);
   U32 size = value->sizeExpr(ValueKind::Text) + 1;
   if (index)
   {
      size += index->sizeExpr(ValueKind::Text) + 1 + 2;
   }
   // Without an object the single word is OpSelectNewObject, which selects the innermost object
   // being created; fields inside an object declaration are stored this way.
   size += object ? object->sizeExpr(ValueKind::Text) + 1 : 1;
   size += 2 + 1 + 1;
   return size + Compiler::conversionSize(ValueKind::Text, requested);
}

U32 SlotAssignNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   // Value, index and object texts are built in this order, the first two set aside behind open
   // appends. They come back in reverse: the first cut uncovers the index, the second the value to
   // be stored.
   ip = value->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpTextAppend);
   if (index)
   {
      ip = index->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextAppend);
   }
   if (object)
   {
      ip = object->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpSelectObject);
   }
   else
   {
      ip = code.writeOp(ip, OpSelectNewObject);
   }
   ip = code.writeOp(ip, OpSelectField);
   ip = code.writeIdent(ip, field);
   if (index)
   {
      ip = code.writeOp(ip, OpTextEndAppendCut);
      ip = code.writeOp(ip, OpSelectFieldIndex);
   }
   ip = code.writeOp(ip, OpTextEndAppendCut);
   ip = code.writeOp(ip, OpStoreFieldText);
   return Compiler::writeConversion(code, ip, ValueKind::Text, requested);
}

U32 SlotAssignOpNode::sizeExpr(ValueKind requested)
{
   Compiler::addIdentifier(field);
   U32 size = operand->sizeExpr(operandKind);
   if (index)
   {
      size += index->sizeExpr(ValueKind::Text) + 1 + 2;
   }
   // One word selects the object, two select the field, and three load, operate and store. The
   // operand waits on its own stack, so the value needs no append and cut as in SlotAssignNode.
   size += object->sizeExpr(ValueKind::Text) + 1 + 2 + 3;
   return size + Compiler::conversionSize(operandKind, requested);
}

U32 SlotAssignOpNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   ip = operand->emitExpr(code, ip, operandKind);
   if (index)
   {
      ip = index->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpTextAppend);
   }
   ip = object->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpSelectObject);
   ip = code.writeOp(ip, OpSelectField);
   ip = code.writeIdent(ip, field);
   if (index)
   {
      ip = code.writeOp(ip, OpTextEndAppendCut);
      ip = code.writeOp(ip, OpSelectFieldIndex);
   }
   // Load and store use the same selection, so the object and the index are evaluated once. The
   // operand was pushed first, which makes the field the left side of op.
   ip = code.writeOp(ip, loadFieldOp(operandKind));
   ip = code.writeOp(ip, op);
   ip = code.writeOp(ip, storeFieldOp(operandKind));
   return Compiler::writeConversion(code, ip, operandKind, requested);
}

U32 ObjectDeclNode::sizeObject()
{
   Compiler::addIdentifier(parentName);
   U32 size = 1 + className->sizeExpr(ValueKind::Text) + 1 + objectName->sizeExpr(ValueKind::Text) + 1;
   for (ExprNode* arg = args; arg; arg = arg->nextExpr())
   {
      size += arg->sizeExpr(ValueKind::Text) + 1;
   }
   // The 6 words are OpNewObject, the parent's name, three flags and the position to go to on
   // failure.
   size += 6;
   for (StmtNode* field = fields; field; field = field->next)
   {
      size += static_cast<SlotAssignNode*>(field)->sizeExpr(ValueKind::None);
   }
   size += 2;
   for (StmtNode* child = children; child; child = child->next)
   {
      size += static_cast<ObjectDeclNode*>(child)->sizeObject();
   }
   // Counts everything from the call frame to OpFinishObject, nested children included. emitObject
   // uses it as the failure target, so an object that cannot be created or registered skips its
   // children too.
   ownSize = size + 2;
   return ownSize;
}

U32 ObjectDeclNode::emitObject(CodeStream& code, U32 ip, bool isRoot)
{
   const U32 start = ip;
   ip = code.writeOp(ip, OpPushCallFrame);
   ip = className->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpPushArg);
   ip = objectName->emitExpr(code, ip, ValueKind::Text);
   ip = code.writeOp(ip, OpPushArg);
   for (ExprNode* arg = args; arg; arg = arg->nextExpr())
   {
      ip = arg->emitExpr(code, ip, ValueKind::Text);
      ip = code.writeOp(ip, OpPushArg);
   }
   ip = code.writeOp(ip, OpNewObject);
   ip = code.writeIdent(ip, parentName);
   ip = code.write(ip, isDatablock ? 1 : 0);
   ip = code.write(ip, isInternalName ? 1 : 0);
   ip = code.write(ip, isMessage ? 1 : 0);
   ip = code.write(ip, start + ownSize);
   for (StmtNode* field = fields; field; field = field->next)
   {
      // The fields are written between creation and registration, so they are set before the
      // object is registered; the children come after it, when their parent already is.
      ip = static_cast<SlotAssignNode*>(field)->emitExpr(code, ip, ValueKind::None);
   }
   ip = code.writeOp(ip, OpRegisterObject);
   ip = code.write(ip, isRoot ? 1 : 0);
   for (StmtNode* child = children; child; child = child->next)
   {
      ip = static_cast<ObjectDeclNode*>(child)->emitObject(code, ip, false);
   }
   ip = code.writeOp(ip, OpFinishObject);
   // On 0 the interpreter pops the id that registering pushed, so an ordinary child leaves nothing
   // behind. The root keeps its id as the expression's value.
   return code.write(ip, isRoot || isDatablock ? 1 : 0);
}

U32 ObjectDeclNode::sizeExpr(ValueKind requested)
{
   return 2 + sizeObject() + Compiler::conversionSize(ValueKind::Int, requested);
}

U32 ObjectDeclNode::emitExpr(CodeStream& code, U32 ip, ValueKind requested)
{
   // The 0 reserves the place of the result. Registering the root overwrites it with the new id;
   // if creation or registration fails, the jump skips the rest and the expression yields 0.
   ip = code.writeOp(ip, OpPushInt);
   ip = code.write(ip, 0);
   ip = emitObject(code, ip, true);
   return Compiler::writeConversion(code, ip, ValueKind::Int, requested);
}
