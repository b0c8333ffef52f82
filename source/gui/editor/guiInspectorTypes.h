#pragma once
// The inspector's rows for particular console types: a pop-up for enumerations and GUI profiles,
// a check box for booleans, and a text edit with a button that asks the editor's scripts for a
// file name or a colour. Each console type names its row class (inspectorFieldClass); the names
// are given at start-up (registerGuiInspectorClasses).

#include "gui/editor/guiInspectorField.h"

#include <string>

class GuiInspectorTypeEnum : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorTypeEnum);

   GuiControl* constructEditControl() override;
   void updateValue(const char* value) override;
   // Writes the whole field, without the target's apply hooks.
   void setData(const char* value) override;
   const char* getData() override;
};

class GuiInspectorTypeCheckBox : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorTypeCheckBox);

   GuiControl* constructEditControl() override;
};

class GuiInspectorTypeGuiProfile : public GuiInspectorTypeEnum
{
   typedef GuiInspectorTypeEnum Parent;

public:
   ConsoleClass(GuiInspectorTypeGuiProfile);

   GuiControl* constructEditControl() override;
};

class GuiInspectorTypeFileName : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorTypeFileName);

   ~GuiInspectorTypeFileName() override;

   GuiControl* constructEditControl() override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;

private:
   SimObjectPtr<GuiControl> mBrowseButton;
};

class GuiInspectorTypeColor : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorTypeColor);

   ~GuiInspectorTypeColor() override;

   GuiControl* constructEditControl() override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;

protected:
   // The editor's script function that picks a colour; null for none.
   StringTableEntry mColorFunction = nullptr;

private:
   SimObjectPtr<GuiControl> mBrowseButton;
};

class GuiInspectorTypeColorI : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   ConsoleClass(GuiInspectorTypeColorI);

   GuiInspectorTypeColorI();
};

class GuiInspectorTypeColorF : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   ConsoleClass(GuiInspectorTypeColorF);

   GuiInspectorTypeColorF();
};
