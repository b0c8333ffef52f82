// Making the syntax tree's nodes. Each node records the file and the line the lexer stands on
// when the node is made.
#include "console/ast.h"

#include "console/scriptLexer.h"
#include "platform/platformString.h"

#include <new>

namespace
{
   // The node's memory comes from the compiler's arena and the node is constructed in place there.
   // Nothing here deletes a node one by one, so a node must not be used once the arena's memory is
   // given up.
   template<class T>
   T* newNode()
   {
      return new (CompilerArena::alloc(sizeof(T))) T();
   }

   // Makes a two-operand node and sets only its operands. A maker whose node has further fields,
   // such as an opcode or a separator, sets them on the result.
   template<class T>
   T* newBinary(ExprNode* left, ExprNode* right)
   {
      T* node = newNode<T>();
      node->left = left;
      node->right = right;
      return node;
   }
}

// A node made after its parts gets the lexer's position past those parts, not where the construct
// began. The makers that take a line overwrite this one for that reason.
StmtNode::StmtNode() : next(nullptr), fileName(ScriptLexer::currentFile()), line(ScriptLexer::currentLine())
{
}

// A plain statement ignores the package; FunctionDeclStmtNode has its own version that stores it.
void StmtNode::assignPackage(StringTableEntry) {}

// Links a whole list behind the last statement reached from this one. A null list changes nothing.
// The walk takes time in proportion to the statements already linked, and a list that is already
// part of this one would close a loop that later walks never leave.
void StmtNode::append(StmtNode* list)
{
   StmtNode* last = this;
   while (last->next)
   {
      last = last->next;
   }
   last->next = list;
}

BreakStmtNode* BreakStmtNode::make()
{
   return newNode<BreakStmtNode>();
}

ContinueStmtNode* ContinueStmtNode::make()
{
   return newNode<ContinueStmtNode>();
}

ReturnStmtNode* ReturnStmtNode::make(ExprNode* value)
{
   ReturnStmtNode* node = newNode<ReturnStmtNode>();
   node->value = value;
   return node;
}

// The branches already exist when this node is made, so the caller passes the line to record.
// Setting propagate promises that elseList, if not null, is itself an IfStmtNode: rewriteSwitch
// casts it on that word alone.
IfStmtNode* IfStmtNode::make(U32 line, ExprNode* test, StmtNode* thenList, StmtNode* elseList, bool propagate)
{
   IfStmtNode* node = newNode<IfStmtNode>();
   node->line = line;
   node->test = test;
   node->thenList = thenList;
   node->elseList = elseList;
   node->propagate = propagate;
   node->integerTest = false;
   node->elseOffset = 0;
   node->endOffset = 0;
   return node;
}

// Turns each clause's list of case values into one test. Values 1, 2, 3 against s become ((s == 1)
// || (s == 2)) || (s == 3). Every comparison points at the same switchExpr node, so a change to
// that node shows in all of them. Run it once per switch: a second run would compare s with the
// finished tests.
void IfStmtNode::rewriteSwitch(ExprNode* switchExpr, bool compareText)
{
   // The clauses form a chain through their else lists; walking it keeps the native stack flat.
   for (IfStmtNode* clause = this; clause;)
   {
      ExprNode* combined = nullptr;
      ExprNode* value = clause->test;
      while (value)
      {
         // The link is read before the next line clears it; otherwise the remaining values would
         // be lost.
         ExprNode* following = value->nextExpr();
         // The value becomes a single operand, so it must no longer drag the rest of the case list
         // behind it.
         value->next = nullptr;
         ExprNode* comparison =
            compareText ? static_cast<ExprNode*>(StreqExprNode::make(switchExpr, value, true))
                        : static_cast<ExprNode*>(IntBinaryExprNode::make(OpFloatEqual, switchExpr, value));
         // The first comparison stands alone; each later one becomes the right operand of a new
         // "or". The tree thus leans left, the side continuesChain looks at.
         combined = combined ? IntBinaryExprNode::make(OpIntLogicalOr, combined, comparison) : comparison;
         value = following;
      }
      clause->test = combined;
      // Without propagate the else list is an ordinary body or null, so the walk ends there and
      // leaves it untouched.
      clause = clause->propagate ? static_cast<IfStmtNode*>(clause->elseList) : nullptr;
   }
}

LoopStmtNode* LoopStmtNode::make(U32 line, ExprNode* init, ExprNode* test, ExprNode* end, StmtNode* body,
                                 bool isDoLoop)
{
   LoopStmtNode* node = newNode<LoopStmtNode>();
   node->line = line;
   node->init = init;
   // A loop written without a test gets the constant 1, so it always has a test node and that test
   // always holds.
   node->test = test ? test : IntNode::make(1);
   node->end = end;
   node->body = body;
   node->isDoLoop = isDoLoop;
   node->integerTest = false;
   node->bodyStartOffset = 0;
   node->continueOffset = 0;
   node->breakOffset = 0;
   return node;
}

FunctionDeclStmtNode* FunctionDeclStmtNode::make(StringTableEntry name, StringTableEntry nameSpace,
                                                 VarNode* parameters, StmtNode* body)
{
   FunctionDeclStmtNode* node = newNode<FunctionDeclStmtNode>();
   node->name = name;
   node->nameSpace = nameSpace;
   // Stays null unless assignPackage is called on the declaration later.
   node->package = nullptr;
   node->parameters = parameters;
   node->body = body;
   node->parameterCount = 0;
   // Parameters are chained through next, so three linked variables count as 3 and a null list as
   // 0.
   for (StmtNode* parameter = parameters; parameter; parameter = parameter->next)
   {
      ++node->parameterCount;
   }
   node->endOffset = 0;
   return node;
}

void FunctionDeclStmtNode::assignPackage(StringTableEntry packageName)
{
   package = packageName;
}

FloatBinaryExprNode* FloatBinaryExprNode::make(Opcode op, ExprNode* left, ExprNode* right)
{
   FloatBinaryExprNode* node = newBinary<FloatBinaryExprNode>(left, right);
   node->op = op;
   return node;
}

IntBinaryExprNode* IntBinaryExprNode::make(Opcode op, ExprNode* left, ExprNode* right)
{
   IntBinaryExprNode* node = newBinary<IntBinaryExprNode>(left, right);
   node->op = op;
   // Relies on the float comparison opcodes standing together in the enum, from OpFloatEqual to
   // OpFloatNotEqual. These take float operands though the node is an integer one; an opcode moved
   // into or out of that range would change its operand kind.
   const bool comparison = op >= OpFloatEqual && op <= OpFloatNotEqual;
   node->operandKind = comparison ? ValueKind::Float : ValueKind::Int;
   return node;
}

StreqExprNode* StreqExprNode::make(ExprNode* left, ExprNode* right, bool equal)
{
   StreqExprNode* node = newBinary<StreqExprNode>(left, right);
   node->equal = equal;
   return node;
}

StrcatExprNode* StrcatExprNode::make(ExprNode* left, ExprNode* right, char separator)
{
   StrcatExprNode* node = newBinary<StrcatExprNode>(left, right);
   node->separator = separator;
   return node;
}

CommaCatExprNode* CommaCatExprNode::make(ExprNode* left, ExprNode* right)
{
   return newBinary<CommaCatExprNode>(left, right);
}

// Looks at the left operand only: in (a + b) + c the outer node continues a chain, in a + (b + c)
// it does not. A null left operand gives false.
bool FloatBinaryExprNode::continuesChain() const
{
   return dynamic_cast<const FloatBinaryExprNode*>(left) != nullptr;
}

// An integer node on the left is not enough: both must be short-circuit operators or both not, so
// a chain never mixes the two sorts.
bool IntBinaryExprNode::continuesChain() const
{
   const IntBinaryExprNode* link = dynamic_cast<const IntBinaryExprNode*>(left);
   return link && link->isShortCircuit() == isShortCircuit();
}

bool StreqExprNode::continuesChain() const
{
   return false;
}

bool StrcatExprNode::continuesChain() const
{
   return dynamic_cast<const StrcatExprNode*>(left) != nullptr;
}

bool CommaCatExprNode::continuesChain() const
{
   return dynamic_cast<const CommaCatExprNode*>(left) != nullptr;
}

IntUnaryExprNode* IntUnaryExprNode::make(char op, ExprNode* operand)
{
   IntUnaryExprNode* node = newNode<IntUnaryExprNode>();
   node->op = op;
   node->operand = operand;
   node->integerOperand = true;
   return node;
}

FloatUnaryExprNode* FloatUnaryExprNode::make(ExprNode* operand)
{
   FloatUnaryExprNode* node = newNode<FloatUnaryExprNode>();
   node->operand = operand;
   return node;
}

ConditionalExprNode* ConditionalExprNode::make(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr)
{
   ConditionalExprNode* node = newNode<ConditionalExprNode>();
   node->test = test;
   node->trueExpr = trueExpr;
   node->falseExpr = falseExpr;
   node->integerTest = false;
   return node;
}

VarNode* VarNode::make(StringTableEntry name, ExprNode* index)
{
   VarNode* node = newNode<VarNode>();
   node->name = name;
   node->index = index;
   return node;
}

IntNode* IntNode::make(S32 value)
{
   IntNode* node = newNode<IntNode>();
   node->value = value;
   node->constantIndex = 0;
   return node;
}

FloatNode* FloatNode::make(F64 value)
{
   FloatNode* node = newNode<FloatNode>();
   node->value = value;
   node->constantIndex = 0;
   return node;
}

StrConstNode* StrConstNode::make(const char* text, bool tag, bool documentation)
{
   StrConstNode* node = newNode<StrConstNode>();
   // The node keeps its own copy in the arena, so the caller may reuse its buffer afterwards. The
   // length is measured here, so text must be terminated.
   node->text = CompilerArena::copyText(text, static_cast<U32>(strLength(text)));
   node->tag = tag;
   node->documentation = documentation;
   node->number = 0;
   node->constantIndex = 0;
   return node;
}

ConstantNode* ConstantNode::make(StringTableEntry ident)
{
   ConstantNode* node = newNode<ConstantNode>();
   node->ident = ident;
   node->number = 0;
   node->constantIndex = 0;
   return node;
}

AssignExprNode* AssignExprNode::make(StringTableEntry varName, ExprNode* index, ExprNode* value)
{
   AssignExprNode* node = newNode<AssignExprNode>();
   node->varName = varName;
   node->index = index;
   node->value = value;
   node->valueKind = ValueKind::None;
   return node;
}

// Float holds for the opcodes from OpFloatAdd to OpFloatDiv, which must stay together in the enum;
// any other opcode gives Int.
ValueKind AssignOperator::operandKind() const
{
   return op >= OpFloatAdd && op <= OpFloatDiv ? ValueKind::Float : ValueKind::Int;
}

AssignOpExprNode* AssignOpExprNode::make(StringTableEntry varName, ExprNode* index, AssignOperator assignOp)
{
   AssignOpExprNode* node = newNode<AssignOpExprNode>();
   node->varName = varName;
   node->index = index;
   node->operand = assignOp.operand;
   node->op = assignOp.op;
   // Worked out once from the opcode, so code that later changes op must set operandKind again.
   node->operandKind = assignOp.operandKind();
   return node;
}

TTagDerefNode* TTagDerefNode::make(ExprNode* operand)
{
   TTagDerefNode* node = newNode<TTagDerefNode>();
   node->operand = operand;
   node->constantIndex = 0;
   return node;
}

FuncCallExprNode* FuncCallExprNode::make(StringTableEntry name, StringTableEntry nameSpace, ExprNode* args,
                                         CallKind callKind)
{
   FuncCallExprNode* node = newNode<FuncCallExprNode>();
   node->name = name;
   node->nameSpace = nameSpace;
   node->args = args;
   node->callKind = callKind;
   return node;
}

SlotAccessNode* SlotAccessNode::make(ExprNode* object, StringTableEntry field, ExprNode* index)
{
   SlotAccessNode* node = newNode<SlotAccessNode>();
   node->object = object;
   node->field = field;
   node->index = index;
   return node;
}

InternalSlotAccessNode* InternalSlotAccessNode::make(ExprNode* object, ExprNode* name, bool recursive)
{
   InternalSlotAccessNode* node = newNode<InternalSlotAccessNode>();
   node->object = object;
   node->name = name;
   node->recursive = recursive;
   return node;
}

// The index comes before the field here, while SlotAccessNode::make takes the field first. Object
// and index have the same type, so swapping them still compiles.
SlotAssignNode* SlotAssignNode::make(ExprNode* object, ExprNode* index, StringTableEntry field,
                                     ExprNode* value)
{
   SlotAssignNode* node = newNode<SlotAssignNode>();
   node->object = object;
   node->index = index;
   node->field = field;
   node->value = value;
   return node;
}

SlotAssignOpNode* SlotAssignOpNode::make(ExprNode* object, ExprNode* index, StringTableEntry field,
                                         AssignOperator assignOp)
{
   SlotAssignOpNode* node = newNode<SlotAssignOpNode>();
   node->object = object;
   node->index = index;
   node->field = field;
   node->operand = assignOp.operand;
   node->op = assignOp.op;
   node->operandKind = assignOp.operandKind();
   return node;
}

ObjectDeclNode* ObjectDeclNode::make(ExprNode* className, ExprNode* objectName, StringTableEntry parentName,
                                     ExprNode* args, SlotAssignNode* fields, ObjectDeclNode* children)
{
   ObjectDeclNode* node = newNode<ObjectDeclNode>();
   node->className = className;
   node->objectName = objectName;
   node->parentName = parentName;
   node->args = args;
   node->fields = fields;
   node->children = children;
   // The three flags are not parameters: a caller that wants one sets it on the returned node.
   node->isDatablock = false;
   node->isInternalName = false;
   node->isMessage = false;
   node->ownSize = 0;
   return node;
}
