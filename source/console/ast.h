#pragma once
// The syntax tree the parser builds and the two passes that turn it into code: the size pass
// registers every constant and returns how many code words each node writes (remembering the
// jump offsets it needs), and the emit pass writes exactly those words. Nodes live in the
// compiler arena and are never freed on their own.

#include "console/compiler.h"
#include "console/opcodes.h"
#include "core/stringTable.h"
#include "platform/types.h"

struct StmtNode
{
   // Lists of statements, arguments and values are chained through here.
   StmtNode* next;
   const char* fileName;
   U32 line;

   virtual U32 sizeStmt(U32 loopDepth) = 0;
   virtual U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) = 0;
   // Only function definitions record the package they belong to.
   virtual void assignPackage(StringTableEntry packageName);

   // Links list behind the last node of this list.
   void append(StmtNode* list);

protected:
   // Records the lexer's current file and line.
   StmtNode();
   ~StmtNode() = default;
};

struct ExprNode : StmtNode
{
   // As a statement: the expression for no value, with a line record.
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;

   virtual U32 sizeExpr(ValueKind requested) = 0;
   virtual U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) = 0;
   // The kind the expression produces without a conversion; None when it has no preference.
   virtual ValueKind preferredKind() const = 0;

   ExprNode* nextExpr() const { return static_cast<ExprNode*>(next); }
};

// The size and emit passes over a list of statements.
U32 sizeStatementList(StmtNode* list, U32 loopDepth);
U32 emitStatementList(StmtNode* list, CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget);

struct BreakStmtNode final : StmtNode
{
   static BreakStmtNode* make();
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct ContinueStmtNode final : StmtNode
{
   static ContinueStmtNode* make();
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct ReturnStmtNode final : StmtNode
{
   ExprNode* value;

   static ReturnStmtNode* make(ExprNode* value);
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct IfStmtNode final : StmtNode
{
   ExprNode* test;
   StmtNode* thenList;
   StmtNode* elseList;
   // A switch clause whose else list holds the following clauses, rewritten with it.
   bool propagate;
   bool integerTest;
   U32 elseOffset;
   U32 endOffset;

   static IfStmtNode* make(U32 line, ExprNode* test, StmtNode* thenList, StmtNode* elseList, bool propagate);
   // Turns each clause's chain of case values into one comparison with the switch expression:
   // numeric for switch, text ignoring case for switch$.
   void rewriteSwitch(ExprNode* switchExpr, bool compareText);

   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct LoopStmtNode final : StmtNode
{
   ExprNode* init;
   ExprNode* test;
   ExprNode* end;
   StmtNode* body;
   bool isDoLoop;
   bool integerTest;
   U32 bodyStartOffset;
   U32 continueOffset;
   U32 breakOffset;

   // A missing test is the integer 1.
   static LoopStmtNode* make(U32 line, ExprNode* init, ExprNode* test, ExprNode* end, StmtNode* body,
                             bool isDoLoop);
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct VarNode;

struct FunctionDeclStmtNode final : StmtNode
{
   StringTableEntry name;
   StringTableEntry nameSpace;
   StringTableEntry package;
   VarNode* parameters;
   StmtNode* body;
   U32 parameterCount;
   U32 endOffset;

   static FunctionDeclStmtNode* make(StringTableEntry name, StringTableEntry nameSpace, VarNode* parameters,
                                     StmtNode* body);
   void assignPackage(StringTableEntry packageName) override;
   U32 sizeStmt(U32 loopDepth) override;
   U32 emitStmt(CodeStream& code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct BinaryExprNode : ExprNode
{
   ExprNode* left;
   ExprNode* right;

   // Whether the left operand is a link of the same left-associative chain (1 + 2 + 3, a @ b @
   // c): the passes walk such a chain in a loop instead of recursing, so chains of any length
   // compile on a small native stack, and the chain adds no depth to the tree.
   virtual bool continuesChain() const = 0;
};

struct FloatBinaryExprNode final : BinaryExprNode
{
   // OpFloatAdd, OpFloatSub, OpFloatMul or OpFloatDiv.
   Opcode op;

   static FloatBinaryExprNode* make(Opcode op, ExprNode* left, ExprNode* right);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   bool continuesChain() const override;
   ValueKind preferredKind() const override { return ValueKind::Float; }
};

struct IntBinaryExprNode final : BinaryExprNode
{
   // The operator's opcode; OpIntLogicalAnd and OpIntLogicalOr stand for the short-circuit
   // && and ||, which compile to conditional jumps.
   Opcode op;
   ValueKind operandKind;

   static IntBinaryExprNode* make(Opcode op, ExprNode* left, ExprNode* right);
   bool isShortCircuit() const { return op == OpIntLogicalAnd || op == OpIntLogicalOr; }
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   bool continuesChain() const override;
   ValueKind preferredKind() const override { return ValueKind::Int; }
};

struct StreqExprNode final : BinaryExprNode
{
   bool equal;

   static StreqExprNode* make(ExprNode* left, ExprNode* right, bool equal);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   bool continuesChain() const override;
   ValueKind preferredKind() const override { return ValueKind::Int; }
};

struct StrcatExprNode final : BinaryExprNode
{
   // 0 joins without a separator.
   char separator;

   static StrcatExprNode* make(ExprNode* left, ExprNode* right, char separator);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   bool continuesChain() const override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

// Several indices joined into one with '_'.
struct CommaCatExprNode final : BinaryExprNode
{
   static CommaCatExprNode* make(ExprNode* left, ExprNode* right);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   bool continuesChain() const override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

struct IntUnaryExprNode final : ExprNode
{
   // '!' or '~'.
   char op;
   ExprNode* operand;
   bool integerOperand;

   static IntUnaryExprNode* make(char op, ExprNode* operand);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Int; }
};

struct FloatUnaryExprNode final : ExprNode
{
   ExprNode* operand;

   static FloatUnaryExprNode* make(ExprNode* operand);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Float; }
};

struct ConditionalExprNode final : ExprNode
{
   ExprNode* test;
   ExprNode* trueExpr;
   ExprNode* falseExpr;
   bool integerTest;

   static ConditionalExprNode* make(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return trueExpr->preferredKind(); }
};

struct VarNode final : ExprNode
{
   // With its sigil: "$" global, "%" local.
   StringTableEntry name;
   ExprNode* index;

   static VarNode* make(StringTableEntry name, ExprNode* index);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::None; }
};

struct IntNode final : ExprNode
{
   S32 value;
   // The text offset or float index chosen by the size pass.
   U32 constantIndex;

   static IntNode* make(S32 value);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Int; }
};

struct FloatNode final : ExprNode
{
   F64 value;
   U32 constantIndex;

   static FloatNode* make(F64 value);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Float; }
};

struct StrConstNode final : ExprNode
{
   const char* text;
   bool tag;
   bool documentation;
   F64 number;
   U32 constantIndex;

   // text is copied into the compiler arena.
   static StrConstNode* make(const char* text, bool tag, bool documentation);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

// A bare word, used as its own text.
struct ConstantNode final : ExprNode
{
   StringTableEntry ident;
   F64 number;
   U32 constantIndex;

   static ConstantNode* make(StringTableEntry ident);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

struct AssignExprNode final : ExprNode
{
   StringTableEntry varName;
   ExprNode* index;
   ExprNode* value;
   ValueKind valueKind;

   static AssignExprNode* make(StringTableEntry varName, ExprNode* index, ExprNode* value);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return value->preferredKind(); }
};

// The operator and operand of an assignment operator, before the parser knows its target.
struct AssignOperator
{
   Opcode op;
   ExprNode* operand;

   // The kind the operator works in: Float for + - * / (and ++, --), Int for the others.
   ValueKind operandKind() const;
};

struct AssignOpExprNode final : ExprNode
{
   StringTableEntry varName;
   ExprNode* index;
   ExprNode* operand;
   Opcode op;
   ValueKind operandKind;

   static AssignOpExprNode* make(StringTableEntry varName, ExprNode* index, AssignOperator assignOp);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return operandKind; }
};

// The prefix '*'. It has no value of its own, so it is compiled as the empty text; its operand
// is not evaluated.
struct TTagDerefNode final : ExprNode
{
   ExprNode* operand;
   U32 constantIndex;

   static TTagDerefNode* make(ExprNode* operand);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::None; }
};

struct FuncCallExprNode final : ExprNode
{
   StringTableEntry name;
   StringTableEntry nameSpace;
   // For a method call the object expression comes first.
   ExprNode* args;
   CallKind callKind;

   static FuncCallExprNode* make(StringTableEntry name, StringTableEntry nameSpace, ExprNode* args,
                                 CallKind callKind);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

struct SlotAccessNode final : ExprNode
{
   ExprNode* object;
   StringTableEntry field;
   ExprNode* index;

   static SlotAccessNode* make(ExprNode* object, StringTableEntry field, ExprNode* index);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::None; }
};

struct InternalSlotAccessNode final : ExprNode
{
   ExprNode* object;
   ExprNode* name;
   bool recursive;

   static InternalSlotAccessNode* make(ExprNode* object, ExprNode* name, bool recursive);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Int; }
};

struct SlotAssignNode final : ExprNode
{
   // Null inside an object block: the field of the object being built.
   ExprNode* object;
   ExprNode* index;
   StringTableEntry field;
   ExprNode* value;

   static SlotAssignNode* make(ExprNode* object, ExprNode* index, StringTableEntry field, ExprNode* value);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Text; }
};

struct SlotAssignOpNode final : ExprNode
{
   ExprNode* object;
   ExprNode* index;
   StringTableEntry field;
   ExprNode* operand;
   Opcode op;
   ValueKind operandKind;

   static SlotAssignOpNode* make(ExprNode* object, ExprNode* index, StringTableEntry field,
                                 AssignOperator assignOp);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return operandKind; }
};

struct ObjectDeclNode final : ExprNode
{
   ExprNode* className;
   ExprNode* objectName;
   // The empty entry when there is none.
   StringTableEntry parentName;
   ExprNode* args;
   SlotAssignNode* fields;
   ObjectDeclNode* children;
   bool isDatablock;
   bool isInternalName;
   bool isMessage;
   // The size of the object's own sequence, children included.
   U32 ownSize;

   static ObjectDeclNode* make(ExprNode* className, ExprNode* objectName, StringTableEntry parentName,
                               ExprNode* args, SlotAssignNode* fields, ObjectDeclNode* children);
   U32 sizeExpr(ValueKind requested) override;
   U32 emitExpr(CodeStream& code, U32 ip, ValueKind requested) override;
   ValueKind preferredKind() const override { return ValueKind::Int; }

private:
   U32 sizeObject();
   U32 emitObject(CodeStream& code, U32 ip, bool isRoot);
};
