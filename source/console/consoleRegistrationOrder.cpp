// The engine's start-up lists of script declarations and console types. Their order is the order
// in which the records are built:
// - declarations: of two records naming the same function in the same namespace the earlier one
//   wins, the documentation dump lists members in this order, and script classes join the class
//   list in this order (newest first). A subsystem adds its registration function here, where its
//   functions belong; a group spread over several files is opened and closed here around their
//   registration functions.
// - console types: each type's id is its position in this list. The scene's datablock and
//   point-vector types and the audio datablock types come before the console's own types; the
//   GUI profile type goes between them and the math types.

#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"

// Each of these is defined in its subsystem's own source and needs external linkage, so it cannot
// be static there. The parameter list has to stay empty to match; a function that is called below
// but defined nowhere fails at link time. The order of these declarations has no effect, only the
// order of the calls does: registerClassHierarchyMethod stands far down here, yet runs right after
// registerClassFunctions. A declaration without a call in one of the lists below registers
// nothing.
void registerOutputFunctions();
void registerLogFunctions();
void registerMemoryFunctions();
void registerVariableFunctions();
void registerNamespaceFunctions();
void registerConsoleDocFunctions();
void registerCallFunctions();
void registerScriptLoadingFunctions();
void registerClassFunctions();
void registerStringFunctions();
void registerPathExpansionFunctions();
void registerTelnetConsoleFunctions();
void registerScriptDebuggerFunctions();
void registerGamePlatformFunctions();
void registerShellExecuteFunctions();
void registerCompileInformationFunctions();
void registerApplicationFunctions();
void registerAssertFunctions();
void registerProfilerFunctions();
void registerCursorFunctions();
void registerInputFunctions();
void registerWindowFunctions();
void registerMessageBoxFunctions();
void registerWinConsoleFunctions();
void registerFileDialogClasses();
void registerPopupMenuClass();
void registerResourceFunctions();
void registerFileSystemFunctions();
void registerMathInstallFunctions();
void registerDisplayDeviceFunctions();
void registerRedBookFunctions();
void registerGLDebugFunctions();
void registerVideoFunctions();
void registerCardProfileFunctions();
void registerBitmapFunctions();
void registerMaterialFunctions();
void registerFontFunctions();
void registerTextureManagerFunctions();
void registerTextureFunctions();
void registerMathFunctions();
void registerRandomFunctions();
void registerClassHierarchyMethod();
void registerSimClasses();
void registerSimObjectMethods();
void registerSimObjectFieldMethods();
void registerSimSetMethods();
void registerSimEventMethods();
void registerSimFunctions();
void registerSimEventFunctions();
void registerChunkFileFunctions();
void registerSimXMLDocument();
void registerLangTableFunctions();
void registerConsoleLogger();
void registerDispatcherFunctions();
void registerMessageClass();
void registerScriptMsgListenerClasses();
void registerEventManager();
void registerUndoActionClasses();
void registerUndoManager();
void registerFileObject();
void registerStreamObject();
void registerFileStreamObject();
void registerZipObject();
void registerConnectionProtocolFunctions();
void registerNetInterfaceFunctions();
void registerNetConnectionClass();
void registerNetEventClasses();
void registerServerQueryFunctions();
void registerTCPObject();
void registerHTTPObject();
void registerActionMapClass();
void registerPersistenceMethods();
void registerComponentClasses();
void registerSimComponentMethods();
void registerDynamicConsoleMethodComponentMethods();
void registerBehaviorTemplateMethods();
void registerBehaviorInstanceMethods();
void registerBehaviorComponentMethods();
void registerUnitTestFunctions();
void registerPersistenceFunctions();
void registerAudioDatablockClasses();
void registerAudioFunctions();
void registerShapeClasses();
void registerSoundFunctions();
void registerGuiCoreClasses();
void registerGuiEffectCanvas();
void registerO2DBaseDatablock();
void registerO2DCollisionMaterialDatablock();
void registerO2DSceneGraphDatablock();
void registerO2DSceneGraph();
void registerO2DSceneGraphMethods();
void registerO2DScenePicks();
void registerO2DSceneGraphFiles();
void registerO2DUtilityFunctions();
void registerO2DVectorMathFunctions();
void registerO2DSceneObjectSet();
void registerO2DSceneObjectGroup();
void registerO2DSceneObject();
void registerO2DSceneObjectFields();
void registerO2DSceneObjectCopies();
void registerO2DSceneObjectBlending();
void registerO2DSceneObjectCollisionSettings();
void registerO2DSceneObjectPhysicsSettings();
void registerO2DSceneObjectWorldLimit();
void registerO2DSceneObjectQueries();
void registerO2DSceneObjectPlacement();
void registerO2DSceneObjectMembership();
void registerO2DSceneObjectEvents();
void registerO2DSceneObjectMounts();
void registerO2DSceneObjectTargets();
void registerO2DSceneObjectVelocity();
void registerO2DSceneObjectCollision();
void registerO2DSceneObjectDebug();
void registerO2DSceneObjectDatablock();
void registerGuiTextControlClasses();
void registerGuiListControlClasses();
void registerSceneWindowClass();
void registerSceneWindowMethods();
void registerO2DImageMapDatablock();
void registerO2DStaticSprite();
void registerO2DAnimationDatablock();
void registerO2DAnimatedSprite();
void registerO2DScroller();
void registerO2DChunkedImageDatablock();
void registerO2DChunkedSprite();
void registerO2DShapeVector();
void registerO2DParticleEffect();
void registerO2DParticleEmitter();
void registerO2DTileMap();
void registerO2DTileLayer();
void registerO2DActiveTiles();
void registerO2DTextObject();
void registerGuiControlStandInClasses();
void registerGuiMLTextClasses();
void registerGuiToolControlClasses();
void registerGuiO2DObjectCtrl();
void registerStringManagerFunctions();
void registerShopItem();
void registerDadEruzaRuzode();

// These belong to the second list, ConsoleBaseType::declareAll. Here too the order of the calls
// counts: registerGuiProfileType is declared after registerMathConsoleTypes but runs before it.
void registerAudioDatablockTypes();
void registerConsoleTypes();
void registerMathConsoleTypes();
void registerGuiProfileType();
void registerO2DBaseDatablockType();
void registerO2DImageMapDatablockType();
void registerPoint2FVectorType();

// Fills the record list that ConsoleRegistration::setupAll later walks, so it has to run first.
// Every call below puts its records at the head of that list, which leaves the list in the reverse
// of the order written here.
void ConsoleRegistration::declareAll()
{
   static bool declared = false;
   // A second pass would declare the same static records again, and the assertion in initCommon
   // would stop it.
   if (declared)
   {
      return;
   }
   // Set before the first registration, so that a call coming back here from within one of them
   // returns at once instead of starting the list over.
   declared = true;

   // These records end up at the tail of the list, where setupAll arrives last. That is how they
   // prevail: a record of the same name and namespace from further down is added first and then
   // gives way to the one from here.
   registerOutputFunctions();
   registerLogFunctions();
   registerMemoryFunctions();
   registerVariableFunctions();
   registerNamespaceFunctions();
   registerConsoleDocFunctions();
   registerCallFunctions();
   registerScriptLoadingFunctions();
   registerClassFunctions();
   registerClassHierarchyMethod();
   registerStringFunctions();
   registerPathExpansionFunctions();
   registerTelnetConsoleFunctions();
   registerScriptDebuggerFunctions();

   // The markers are ordinary records, so a group covers whatever is declared between them; a call
   // moved out of the pair leaves the group. Each macro opens a block of its own, which is why all
   // the markers in this function can have a static variable called record without clashing.
   ConsoleGroupBegin(Platform, "General platform functions.");
   registerGamePlatformFunctions();
   registerShellExecuteFunctions();
   // Passes no text and takes over the one from the latest opening marker. The group name has to
   // be repeated by hand, as nothing compares it with the name that opened the group.
   ConsoleGroupEnd(Platform);
   registerCompileInformationFunctions();
   registerApplicationFunctions();
   registerAssertFunctions();
   registerProfilerFunctions();
   registerCursorFunctions();
   registerInputFunctions();
   registerWindowFunctions();
   registerMessageBoxFunctions();
   registerWinConsoleFunctions();
   registerFileDialogClasses();
   registerPopupMenuClass();
   registerResourceFunctions();
   registerFileSystemFunctions();
   registerMathInstallFunctions();
   registerDisplayDeviceFunctions();
   registerRedBookFunctions();
   registerGLDebugFunctions();
   // setupAll numbers markers from the newest record back, so the two for Video get lower numbers
   // than the two for Platform above. Adding a group further down therefore raises the numbers in
   // the member names of all groups before it.
   ConsoleGroupBegin(Video, "Video control functions.");
   registerVideoFunctions();
   ConsoleGroupEnd(Video);
   registerCardProfileFunctions();
   registerBitmapFunctions();
   registerTextureManagerFunctions();
   // Only registerTextureFunctions is enclosed. registerTextureManagerFunctions has run before the
   // marker and registerMaterialFunctions follows the closing one, so this pair covers neither.
   ConsoleGroupBegin(OpenGLTex, "Functions controlling OpenGL parameters.");
   registerTextureFunctions();
   ConsoleGroupEnd(OpenGLTex);
   registerMaterialFunctions();
   registerFontFunctions();
   registerMathFunctions();
   registerRandomFunctions();

   registerSimClasses();
   // Where several functions add to one namespace, their order settles name clashes: a method
   // declared by this call stays in place even if registerSimObjectFieldMethods declares the same
   // name for the same class.
   registerSimObjectMethods();
   registerSimObjectFieldMethods();
   registerSimSetMethods();
   registerSimEventMethods();
   registerPersistenceMethods();
   registerComponentClasses();
   registerSimComponentMethods();
   registerDynamicConsoleMethodComponentMethods();
   registerBehaviorTemplateMethods();
   registerBehaviorInstanceMethods();
   registerBehaviorComponentMethods();
   // Three registration functions share this group, so the markers stand here and not inside one
   // of them. A function that should join the group has to be called before the ConsoleGroupEnd
   // below.
   ConsoleGroupBegin(SimFunctions, "Functions relating to Sim.");
   registerSimFunctions();
   registerSimEventFunctions();
   registerPersistenceFunctions();
   ConsoleGroupEnd(SimFunctions);
   registerUnitTestFunctions();
   registerConsoleLogger();
   registerChunkFileFunctions();
   registerFileObject();
   registerStreamObject();
   registerFileStreamObject();
   registerZipObject();
   registerConnectionProtocolFunctions();
   registerNetInterfaceFunctions();
   registerNetConnectionClass();
   registerNetEventClasses();
   registerServerQueryFunctions();
   registerTCPObject();
   registerHTTPObject();
   registerDispatcherFunctions();
   registerMessageClass();
   registerScriptMsgListenerClasses();
   registerEventManager();
   registerUndoActionClasses();
   registerUndoManager();
   registerSimXMLDocument();
   registerLangTableFunctions();
   registerActionMapClass();
   registerAudioDatablockClasses();
   registerAudioFunctions();
   registerShapeClasses();
   registerSoundFunctions();
   registerGuiCoreClasses();
   registerGuiEffectCanvas();
   registerO2DBaseDatablock();
   registerO2DCollisionMaterialDatablock();
   registerO2DSceneGraphDatablock();
   registerO2DSceneGraph();
   registerO2DSceneGraphMethods();
   registerO2DScenePicks();
   registerO2DSceneGraphFiles();
   registerO2DUtilityFunctions();
   registerO2DVectorMathFunctions();
   registerO2DSceneObjectSet();
   registerO2DSceneObjectGroup();
   // Functions that add to the same class are best kept side by side: setupAll reuses the
   // namespace it looked up as long as the class name's address stays the same. Separating them
   // changes no result by itself, it only costs more lookups.
   registerO2DSceneObject();
   registerO2DSceneObjectFields();
   registerO2DSceneObjectCopies();
   registerO2DSceneObjectBlending();
   registerO2DSceneObjectCollisionSettings();
   registerO2DSceneObjectPhysicsSettings();
   registerO2DSceneObjectWorldLimit();
   registerO2DSceneObjectQueries();
   registerO2DSceneObjectPlacement();
   registerO2DSceneObjectMembership();
   registerO2DSceneObjectEvents();
   registerO2DSceneObjectMounts();
   registerO2DSceneObjectTargets();
   registerO2DSceneObjectVelocity();
   registerO2DSceneObjectCollision();
   registerO2DSceneObjectDebug();
   registerO2DSceneObjectDatablock();
   registerGuiTextControlClasses();
   registerGuiListControlClasses();
   registerSceneWindowClass();
   registerSceneWindowMethods();
   registerO2DImageMapDatablock();
   registerO2DStaticSprite();
   registerO2DAnimationDatablock();
   registerO2DAnimatedSprite();
   registerO2DScroller();
   registerO2DChunkedImageDatablock();
   registerO2DChunkedSprite();
   registerO2DShapeVector();
   registerO2DParticleEffect();
   registerO2DParticleEmitter();
   registerO2DTileMap();
   registerO2DTileLayer();
   registerO2DActiveTiles();
   registerO2DTextObject();
   registerGuiControlStandInClasses();
   registerGuiMLTextClasses();
   registerGuiToolControlClasses();
   registerGuiO2DObjectCtrl();
   registerStringManagerFunctions();
   registerShopItem();
   // The last record declared becomes smFirst and is the first that setupAll adds. Appending a
   // function here can therefore not replace a member declared above it; a declaration meant to
   // win has to be placed before the one it competes with.
   registerDadEruzaRuzode();
}

// Runs the list of console types once. Its flag is a separate variable from the one in
// ConsoleRegistration::declareAll, so running one list does not mark the other as done.
void ConsoleBaseType::declareAll()
{
   static bool declared = false;
   if (declared)
   {
      return;
   }
   declared = true;

   // Since ids follow from positions, reordering these calls renumbers types. If
   // registerGuiProfileType adds one type, swapping it with registerMathConsoleTypes moves each
   // math type by one place, and an id stored as a plain number would then mean a different type.
   registerAudioDatablockTypes();
   registerConsoleTypes();
   registerGuiProfileType();
   registerMathConsoleTypes();
   registerO2DBaseDatablockType();
   registerO2DImageMapDatablockType();
   registerPoint2FVectorType();
}
