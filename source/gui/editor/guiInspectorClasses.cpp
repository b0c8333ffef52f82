// The inspector's script classes, and the console types' choice of inspector row.
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "gui/core/guiTypes.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"
#include "gui/editor/guiInspectorGroup.h"
#include "gui/editor/guiInspectorTypes.h"

// Each of these is defined beside the script methods it registers.
void registerGuiInspectorMethods();
void registerGuiInspectorGroupMethods();
void registerGuiInspectorFieldMethods();

namespace
{
   // Runs while the start-up list registers, before the types' lookup table exists: the type is
   // found in the list of declared types.
   void setInspectorFieldClass(S32 typeId, const char* rowClass)
   {
      // An id that matches no declared type falls out of the loop and changes nothing, without a
      // message.
      for (ConsoleBaseType* type = ConsoleBaseType::getList(); type; type = type->getListNext())
      {
         if (type->getTypeID() == typeId)
         {
            type->setInspectorFieldType(rowClass);
            return;
         }
      }
   }
}

// Declares each class and its script methods, then ties console types to row classes. The tie is a
// class name in text, which the compiler cannot check: renaming a row class means changing its
// string here too.
void registerGuiInspectorClasses()
{
   ConsoleDeclareClass(GuiInspector);
   registerGuiInspectorMethods();
   ConsoleDeclareClass(GuiInspectorGroup);
   ConsoleDeclareClass(GuiInspectorDynamicGroup);
   registerGuiInspectorGroupMethods();
   ConsoleDeclareClass(GuiInspectorField);
   ConsoleDeclareClass(GuiInspectorDynamicField);
   ConsoleDeclareClass(GuiInspectorDatablockField);
   registerGuiInspectorFieldMethods();

   ConsoleDeclareClass(GuiInspectorTypeEnum);
   setInspectorFieldClass(TypeEnum, "GuiInspectorTypeEnum");
   ConsoleDeclareClass(GuiInspectorTypeCheckBox);
   setInspectorFieldClass(TypeBool, "GuiInspectorTypeCheckBox");
   ConsoleDeclareClass(GuiInspectorTypeGuiProfile);
   setInspectorFieldClass(TypeEnum, "GuiInspectorTypeEnum");
   setInspectorFieldClass(TypeGuiProfile, "GuiInspectorTypeGuiProfile");
   ConsoleDeclareClass(GuiInspectorTypeFileName);
   setInspectorFieldClass(TypeFilename, "GuiInspectorTypeFileName");
   // Declared without being tied to a console type here; the two color types below get the ColorI
   // and ColorF rows instead.
   ConsoleDeclareClass(GuiInspectorTypeColor);
   ConsoleDeclareClass(GuiInspectorTypeColorI);
   // Integer and float colors are separate console types, so each needs its own call; tying one
   // leaves the other's row class as it was.
   setInspectorFieldClass(TypeColorI, "GuiInspectorTypeColorI");
   ConsoleDeclareClass(GuiInspectorTypeColorF);
   setInspectorFieldClass(TypeColorF, "GuiInspectorTypeColorF");
}
