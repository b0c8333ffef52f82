// How meshes draw with OpenGL: the set-up and tear-down of texture units and client arrays
// around a shape, the material switch of each primitive, the draw paths and the extra passes.
#include "shapes3d/tsMesh.h"

#include "dgl/dgl.h"
#include "math/mMathRoutines.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsRenderState.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"

#include <cmath>

// Draws shape meshes through fixed-function OpenGL, with gTSRenderState recording which texture
// units, material and alpha are in force. A shape is drawn between initMaterials, which builds the
// combiner chain and a known starting state, and resetMaterials, which takes it down again. In
// between, the render methods point the client arrays at one frame and drawPrimitives calls
// setMaterial where the material word changes. setMaterial compares the new flags with the
// recorded ones, so the record and the real GL state must move together. The environment and
// detail passes have their own begin and end calls and walk the primitives without setMaterial.
TSRenderState gTSRenderState;
F32 gTSGlobalFadeAlpha = 1.0f;

void resetTSRenderState()
{
   // Assigning a fresh object puts every field back to its default at once. The global fade lives
   // outside that struct, so it needs its own line.
   gTSRenderState = TSRenderState();
   gTSGlobalFadeAlpha = 1.0f;
}

namespace
{
   // The texture-combine extension's enumerants, which only the shape meshes use.
   constexpr GLenum GL_COMBINE_ARB = 0x8570;
   constexpr GLenum GL_COMBINE_RGB_ARB = 0x8571;
   constexpr GLenum GL_COMBINE_ALPHA_ARB = 0x8572;
   constexpr GLenum GL_RGB_SCALE_ARB = 0x8573;
   constexpr GLenum GL_INTERPOLATE_ARB = 0x8575;
   constexpr GLenum GL_CONSTANT_ARB = 0x8576;
   constexpr GLenum GL_PRIMARY_COLOR_ARB = 0x8577;
   constexpr GLenum GL_PREVIOUS_ARB = 0x8578;
   constexpr GLenum GL_SOURCE0_RGB_ARB = 0x8580;
   constexpr GLenum GL_SOURCE1_RGB_ARB = 0x8581;
   constexpr GLenum GL_SOURCE2_RGB_ARB = 0x8582;
   constexpr GLenum GL_SOURCE0_ALPHA_ARB = 0x8588;
   constexpr GLenum GL_SOURCE1_ALPHA_ARB = 0x8589;
   constexpr GLenum GL_SOURCE2_ALPHA_ARB = 0x858A;
   constexpr GLenum GL_OPERAND0_RGB_ARB = 0x8590;
   constexpr GLenum GL_OPERAND1_RGB_ARB = 0x8591;
   constexpr GLenum GL_OPERAND2_RGB_ARB = 0x8592;
   constexpr GLenum GL_OPERAND0_ALPHA_ARB = 0x8598;
   constexpr GLenum GL_OPERAND1_ALPHA_ARB = 0x8599;
   constexpr GLenum GL_OPERAND2_ALPHA_ARB = 0x859A;

   // Selects the unit that later texture binds, environment settings, coordinate generation and
   // texture matrix calls act on. Code that moves it has to move it back to the base unit, because
   // setMaterial binds without selecting a unit first.
   void activeUnit(S32 unit)
   {
      glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
   }

   // Client arrays have their own unit selector in OpenGL, separate from the one activeUnit sets.
   // Changing one leaves the other where it was, so a unit fed by a coordinate array needs both.
   void clientUnit(S32 unit)
   {
      glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
   }

   // Switches the active unit to combine mode and picks the colour and alpha functions. The
   // arguments of those functions are separate settings and come from sources.
   void combine(GLenum rgb, GLenum alpha)
   {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GLint(rgb));
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GLint(alpha));
   }

   // Fills arguments 0 and 1 for either colour or alpha. Interpolation also needs argument 2,
   // which callers set themselves.
   void sources(GLenum source0, GLenum operand0, GLenum source1, GLenum operand1, bool alpha)
   {
      glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB, GLint(source0));
      glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB, GLint(operand0));
      glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE1_ALPHA_ARB : GL_SOURCE1_RGB_ARB, GLint(source1));
      glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA_ARB : GL_OPERAND1_RGB_ARB, GLint(operand1));
   }

   // Turns on S and T coordinates generated from the view reflection, so the active unit needs no
   // coordinate array. Sphere mapping reads the normals, which is why the drawing code supplies a
   // normal array.
   void sphereMap(bool on)
   {
      if (on)
      {
         glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
         glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
         glEnable(GL_TEXTURE_GEN_S);
         glEnable(GL_TEXTURE_GEN_T);
      }
      else
      {
         glDisable(GL_TEXTURE_GEN_S);
         glDisable(GL_TEXTURE_GEN_T);
      }
   }

   // The alpha is written twice because OpenGL takes it from the current colour when lighting is
   // off and from the material's diffuse when lighting is on. Self-illuminating materials switch
   // between the two in mid-shape.
   void setAlphaColour(F32 alpha)
   {
      const F32 colour[4] = {1.0f, 1.0f, 1.0f, alpha};
      glColor4fv(colour);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
   }

   // The drawing alpha from its parts; set when it moved.
   void updateAlpha()
   {
      TSRenderState& state = gTSRenderState;
      const F32 alpha = state.baseAlpha * state.reflection * state.fogAlpha * state.fadeFactor;
      // The comparison is with the alpha last sent, not last computed, so small steps add up until
      // they pass the threshold. For example, 1.0 * 0.5 * 0.8 * 1.0 gives 0.4; against a last
      // value of 0.4005 nothing is sent.
      if (std::fabs(alpha - state.lastAlpha) > 0.001f)
      {
         state.lastAlpha = alpha;
         setAlphaColour(alpha);
      }
   }

   // Loads a uniform scale into the active unit's texture matrix, so the caller selects the detail
   // unit first. A scale within 0.001 of the recorded one returns early.
   void setDetailScale(F32 scale)
   {
      TSRenderState& state = gTSRenderState;
      if (std::fabs(scale - state.lastDetailScale) <= 0.001f)
      {
         return;
      }
      state.lastDetailScale = scale;
      glMatrixMode(GL_TEXTURE);
      // Starting from identity makes the scale absolute: going from 4 to 8 gives 8, not 32. The
      // matrix mode then returns to model-view, which the rest of the code assumes.
      glLoadIdentity();
      glScalef(scale, scale, scale);
      glMatrixMode(GL_MODELVIEW);
   }

   // The texture of a material index; 0 for none.
   U32 materialTexture(TSMaterialList* materials, S32 index)
   {
      // Accepts the negative index that stands for no map as well as a null list or an index past
      // its end, so callers can pass a map index straight from the material list.
      if (materials == nullptr || index < 0 || U32(index) >= materials->size())
      {
         return 0;
      }
      return materials->getMaterial(U32(index)).getGLName();
   }

   bool usesArrayLock()
   {
      // Locking lets the driver reuse transformed vertices between draw calls. It is optional, so
      // each user tests this both before locking and before unlocking.
      return gGLCapabilities.hasCompiledVertexArray;
   }

   bool translucent(U32 flags)
   {
      return (flags & TSMaterialList::Translucent) != 0;
   }

   // The primitive's material word, with the no-material bit for an index past the list.
   U32 materialWord(U32 word, const TSMaterialList* materials)
   {
      // After this, a word without the no-material bit guarantees a non-null list and an index
      // inside it. Callers rely on that when they use the list without further checks. With a list
      // of 3 materials, index 2 passes unchanged and index 3 gains the bit.
      const U32 index = word & TSDrawPrimitive::MaterialMask;
      if ((word & TSDrawPrimitive::NoMaterial) == 0 && (materials == nullptr || index >= materials->size()))
      {
         return word | TSDrawPrimitive::NoMaterial;
      }
      return word;
   }
}

// Sets up the units for the chosen detail, environment and fog methods, then puts the base unit
// and the record into a matching start state. The method and unit fields of gTSRenderState must be
// filled in before this call and stay the same until resetMaterials, which reads them again to
// know what to undo.
void TSMesh::initMaterials()
{
   TSRenderState& state = gTSRenderState;
   state.lastDetailScale = 1.0f;
   state.fogAlpha = 1.0f;
   state.reflection = 1.0f;
   state.baseAlpha = 1.0f;
   state.lastAlpha = 1.0f;
   state.textureMatrixPushed = false;
   state.fadeFactor = state.alphaFade;
   // An instance fading out draws every material translucent, or its alpha would not show.
   state.fading = state.alphaFadeOn;

   if (state.detailMethod == TSRenderState::DetailOneUnit)
   {
      clientUnit(state.detailUnit);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      activeUnit(state.detailUnit);
      glEnable(GL_TEXTURE_2D);
      // The colour is the incoming colour times the detail texel, doubled by the scale of 2, while
      // alpha passes through. A texel of 0.5 therefore leaves the surface as it was, darker ones
      // darken it and lighter ones brighten it.
      combine(GL_MODULATE, GL_REPLACE);
      sources(GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2.0f);
   }
   else if (state.detailMethod == TSRenderState::DetailUnitChain)
   {
      // Weakens the detail texture towards mid-grey. The interpolation gives T * (1 - h) + (1 - T)
      // * h: at strength 1, h is 0 and the texel T is used as it is; at strength 0.5, h is 0.25
      // and texels 0 and 1 become 0.25 and 0.75; at strength 0, h is 0.5 and every texel becomes
      // 0.5, which is neutral in a doubled product.
      const F32 h = (1.0f - state.detailStrength) * 0.5f;
      clientUnit(state.detailUnit);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      activeUnit(state.detailUnit);
      glEnable(GL_TEXTURE_2D);
      // One constant serves two uses: its alpha, 1 - h, is the interpolation weight read through
      // argument 2, and the same alpha is what the unit passes on.
      const F32 constant[4] = {h, h, h, 1.0f - h};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
      combine(GL_INTERPOLATE_ARB, GL_REPLACE);
      sources(GL_TEXTURE, GL_SRC_COLOR, GL_TEXTURE, GL_ONE_MINUS_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      activeUnit(state.detailUnit + 1);
      glEnable(GL_TEXTURE_2D);
      combine(GL_MODULATE, GL_REPLACE);
      sources(GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2.0f);
      activeUnit(state.detailUnit + 2);
      combine(GL_MODULATE, GL_MODULATE);
      sources(GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR, false);
      sources(GL_PREVIOUS_ARB, GL_SRC_ALPHA, GL_PRIMARY_COLOR_ARB, GL_SRC_ALPHA, true);
   }
   if (state.envMapMethod == TSRenderState::EnvMapOneUnit)
   {
      activeUnit(state.envMapUnit);
      glEnable(GL_TEXTURE_2D);
      sphereMap(true);
      // Mixes the sphere map over the incoming colour with the incoming alpha as weight: an alpha
      // of 0.25 gives a quarter reflection and three quarters surface. This is why the reflection
      // amount is multiplied into the drawing alpha.
      combine(GL_INTERPOLATE_ARB, GL_REPLACE);
      sources(GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS_ARB, GL_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      glBindTexture(GL_TEXTURE_2D, state.envMapTexture);
   }
   else if (state.envMapMethod == TSRenderState::EnvMapThreeUnits)
   {
      activeUnit(state.envMapUnit);
      glEnable(GL_TEXTURE_2D);
      combine(GL_REPLACE, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
      sources(GL_PREVIOUS_ARB, GL_SRC_ALPHA, GL_PRIMARY_COLOR_ARB, GL_SRC_ALPHA, true);
      activeUnit(state.envMapUnit + 1);
      glEnable(GL_TEXTURE_2D);
      sphereMap(true);
      glBindTexture(GL_TEXTURE_2D, state.envMapTexture);
      activeUnit(state.envMapUnit);
      const F32 constant[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
      combine(GL_REPLACE, GL_INTERPOLATE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
      sources(GL_CONSTANT_ARB, GL_SRC_ALPHA, GL_TEXTURE, GL_SRC_ALPHA, true);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA_ARB, GL_SRC_ALPHA);
   }
   if (state.envMapMethod != TSRenderState::EnvMapNone)
   {
      // A starting value for the alpha computed below; setMaterial replaces it with the material's
      // own amount times this scale.
      state.reflection = state.envMapScale;
   }
   if (state.fogMethod == TSRenderState::FogTextureConstant)
   {
      activeUnit(state.fogUnit);
      glEnable(GL_TEXTURE_2D);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, state.fogColor);
      // Mixes the fog texture's colour over the surface. The weight is either one constant alpha
      // for the whole mesh or the fog texture's own alpha at each point, and the surface's alpha
      // passes through unchanged.
      combine(GL_INTERPOLATE_ARB, GL_REPLACE);
      sources(GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS_ARB, GL_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, state.fogByConstant ? GL_CONSTANT_ARB : GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      glBindTexture(GL_TEXTURE_2D, state.fogTexture);
   }
   else if (state.fogMethod == TSRenderState::FogTextureEyeLinear)
   {
      activeUnit(state.fogUnit);
      glEnable(GL_TEXTURE_2D);
      // Decal mode uses the fog texture's alpha as the weight between the incoming colour and the
      // fog colour, and leaves the incoming alpha alone.
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
      glBindTexture(GL_TEXTURE_2D, state.fogTexture);
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
      glTexGenfv(GL_S, GL_OBJECT_PLANE, state.fogPlaneS);
      glTexGenfv(GL_T, GL_OBJECT_PLANE, state.fogPlaneT);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
   }
   if (state.detailMethod != TSRenderState::DetailNone && state.detailMethod != TSRenderState::DetailSecondPass)
   {
      // The set-up above left another unit selected. The calls that follow act on whichever unit
      // is active, so the base unit has to be selected first. The detail methods also moved the
      // client selector.
      activeUnit(state.baseUnit);
      clientUnit(state.baseUnit);
   }
   else if (state.envMapMethod != TSRenderState::EnvMapNone || state.fogMethod == TSRenderState::FogTextureConstant ||
            state.fogMethod == TSRenderState::FogTextureEyeLinear)
   {
      activeUnit(state.baseUnit);
   }

   glEnable(GL_CULL_FACE);
   glFrontFace(GL_CW);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glDisable(GL_BLEND);
   glDepthMask(GL_TRUE);
   // Remembered because self-illuminating materials turn lighting off; setMaterial and
   // resetMaterials turn it back on only if the shape started with it on.
   state.lightingOn = glIsEnabled(GL_LIGHTING) != 0;
   // The record must describe the GL state left here: no material and texturing off, blending off,
   // depth writes on and the normal blend function. The first setMaterial works out its changes
   // from these values.
   state.currentMaterial = TSDrawPrimitive::NoMaterial;
   state.currentFlags = TSMaterialList::SWrap | TSMaterialList::TWrap;
   // Sent without the threshold test of updateAlpha, because the current GL colour is unknown at
   // this point.
   state.lastAlpha = state.baseAlpha * state.reflection * state.fogAlpha * state.fadeFactor;
   setAlphaColour(state.lastAlpha);
   glDisable(GL_TEXTURE_2D);
}

// Undoes initMaterials and whatever the last material left behind. It finds the units to clear
// from the same method fields that set them up.
void TSMesh::resetMaterials()
{
   TSRenderState& state = gTSRenderState;
   const bool detailUnits =
      state.detailMethod == TSRenderState::DetailOneUnit || state.detailMethod == TSRenderState::DetailUnitChain;
   if (detailUnits)
   {
      // The chained detail method occupies three consecutive units, the other one.
      const S32 units = state.detailMethod == TSRenderState::DetailUnitChain ? 3 : 1;
      for (S32 unit = state.detailUnit; unit < state.detailUnit + units; unit++)
      {
         activeUnit(unit);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         // The colour scale is kept per unit and outlives the change of mode, so a later user of
         // combine mode would inherit the doubling.
         glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
         glDisable(GL_TEXTURE_2D);
      }
      if (state.detailMethod == TSRenderState::DetailUnitChain)
      {
         activeUnit(state.detailUnit);
         const F32 constant[4] = {0.0f, 0.0f, 0.0f, 0.0f};
         glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
      }
      // The texture matrix is loaded back to identity only if a material actually scaled it; the
      // record is set to 1 along with it.
      if (std::fabs(state.lastDetailScale - 1.0f) > 0.001f)
      {
         activeUnit(state.detailUnit);
         glMatrixMode(GL_TEXTURE);
         glLoadIdentity();
         glMatrixMode(GL_MODELVIEW);
         state.lastDetailScale = 1.0f;
      }
      clientUnit(state.detailUnit);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   if (state.envMapMethod != TSRenderState::EnvMapNone)
   {
      const S32 units = state.envMapMethod == TSRenderState::EnvMapThreeUnits ? 3 : 1;
      for (S32 unit = state.envMapUnit; unit < state.envMapUnit + units; unit++)
      {
         activeUnit(unit);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         sphereMap(false);
         glDisable(GL_TEXTURE_2D);
      }
   }
   if (state.fogMethod == TSRenderState::FogTextureConstant || state.fogMethod == TSRenderState::FogTextureEyeLinear)
   {
      activeUnit(state.fogUnit);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glDisable(GL_TEXTURE_2D);
   }
   if (detailUnits || state.envMapMethod != TSRenderState::EnvMapNone ||
       state.fogMethod == TSRenderState::FogTextureConstant || state.fogMethod == TSRenderState::FogTextureEyeLinear)
   {
      // Leaves both selectors on unit 0, so the disables below act on that unit's texturing and
      // coordinate array.
      activeUnit(0);
      clientUnit(0);
   }
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glDisable(GL_CULL_FACE);
   glDepthMask(GL_TRUE);
   // Needed when the last material drawn was self-illuminating and left lighting off.
   if (state.lightingOn && glIsEnabled(GL_LIGHTING) == 0)
   {
      glEnable(GL_LIGHTING);
   }
   // Balances the push setMaterial makes for a translucent material under an override texture, if
   // no later material has already popped it.
   if (state.textureMatrixPushed)
   {
      glMatrixMode(GL_TEXTURE);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      state.textureMatrixPushed = false;
   }
}

// Brings GL from the recorded material to a new one. The base unit must be active on entry, and
// each detour to another unit returns to it.
void TSMesh::setMaterial(U32 word, TSMaterialList* materials)
{
   TSRenderState& state = gTSRenderState;
   word = materialWord(word, materials);
   // Entering or leaving the no-material state is handled apart, since that is where base
   // texturing goes off and on. An untextured primitive needs nothing else from the list, which
   // may be null, so it returns here.
   if (((word | state.currentMaterial) & TSDrawPrimitive::NoMaterial) != 0)
   {
      if ((word & TSDrawPrimitive::NoMaterial) != 0)
      {
         glDisable(GL_TEXTURE_2D);
         glDisable(GL_BLEND);
         glDepthMask(GL_TRUE);
         // Blending has just been turned off, so the record drops the translucent bit. A
         // translucent material that follows then shows up as a change and turns blending on
         // again.
         state.currentFlags &= ~U32(TSMaterialList::Translucent);
         state.currentMaterial = word;
         return;
      }
      glEnable(GL_TEXTURE_2D);
   }

   const U32 index = word & TSDrawPrimitive::MaterialMask;
   U32 flags = materials->getFlags(index);
   // Set before the comparison, so the forced bit takes part in the choice of texture, blending
   // and depth writes just as a material's own flag would.
   if (state.fading || state.forceTranslucent)
   {
      flags |= TSMaterialList::Translucent;
   }
   U32 changed = state.currentFlags ^ flags;
   // With the other methods there is no single environment unit to switch, so a difference in this
   // bit alone should not trigger the state changes below.
   if (state.envMapMethod != TSRenderState::EnvMapOneUnit)
   {
      changed &= ~U32(TSMaterialList::NeverEnvMap);
   }
   state.currentFlags = flags;
   state.currentMaterial = word;

   const bool isTranslucent = translucent(flags);
   // The override texture replaces that of opaque materials; translucent ones keep their own,
   // since their texture's alpha shapes them.
   const bool useOverride = state.overrideOn && !isTranslucent;
   const U32 texture = useOverride ? state.overrideTexture : materialTexture(materials, S32(index));
   glBindTexture(GL_TEXTURE_2D, texture);

   if (changed != 0)
   {
      const bool additiveOrSubtractive = (flags & (TSMaterialList::Additive | TSMaterialList::Subtractive)) != 0;
      const bool fogTexture =
         state.fogMethod == TSRenderState::FogTextureConstant || state.fogMethod == TSRenderState::FogTextureEyeLinear;
      // Fog is applied through alpha when the method asks for it, and also for additive and
      // subtractive materials under textured fog. Mixing fog colour into an additive surface would
      // add that colour to the scene; fading the surface out does not.
      const bool fogByAlpha = state.fogMethod == TSRenderState::FogAlphaOnly ||
                              state.fogMethod == TSRenderState::FogAlphaOnlyToo ||
                              (fogTexture && additiveOrSubtractive);
      if ((changed & TSMaterialList::NeverEnvMap) != 0 && !state.overrideOn)
      {
         activeUnit(state.envMapUnit);
         if ((flags & TSMaterialList::NeverEnvMap) != 0)
         {
            glDisable(GL_TEXTURE_2D);
         }
         else
         {
            glEnable(GL_TEXTURE_2D);
         }
         activeUnit(state.baseUnit);
      }
      if (isTranslucent)
      {
         if (fogByAlpha)
         {
            // With a fog amount of 0.3 the surface keeps 0.7 of its alpha. updateAlpha multiplies
            // this in further down.
            state.fogAlpha = 1.0f - state.fogAmount;
            if (fogTexture)
            {
               activeUnit(state.fogUnit);
               glDisable(GL_TEXTURE_2D);
               activeUnit(state.baseUnit);
            }
         }
         glEnable(GL_BLEND);
         // Translucent surfaces are still tested against depth but do not write it, so they cannot
         // hide something drawn later behind them.
         glDepthMask(GL_FALSE);
      }
      else
      {
         if (fogByAlpha)
         {
            state.fogAlpha = 1.0f;
            if (fogTexture)
            {
               activeUnit(state.fogUnit);
               glEnable(GL_TEXTURE_2D);
               activeUnit(state.baseUnit);
            }
         }
         glDisable(GL_BLEND);
         glDepthMask(GL_TRUE);
      }
      if ((changed & (TSMaterialList::Additive | TSMaterialList::Subtractive)) != 0)
      {
         if ((flags & TSMaterialList::Additive) != 0)
         {
            // Adds the source, weighted by its alpha, to what is on screen.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
         }
         else if ((flags & TSMaterialList::Subtractive) != 0)
         {
            // Keeps one minus the source colour of what is on screen: a source of 0.25 leaves 75
            // percent. Alpha plays no part in this function.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
         }
         else
         {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         }
      }
      if ((changed & TSMaterialList::SelfIlluminating) != 0)
      {
         const bool selfIlluminating = (flags & TSMaterialList::SelfIlluminating) != 0;
         if (state.detailMethod == TSRenderState::DetailUnitChain)
         {
            activeUnit(state.baseUnit + 1);
            if (selfIlluminating)
            {
               glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            }
            else
            {
               combine(GL_MODULATE, GL_MODULATE);
               sources(GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR, false);
               sources(GL_PREVIOUS_ARB, GL_SRC_ALPHA, GL_PRIMARY_COLOR_ARB, GL_SRC_ALPHA, true);
            }
            activeUnit(state.baseUnit);
         }
         if (!selfIlluminating && state.lightingOn)
         {
            glEnable(GL_LIGHTING);
         }
         else
         {
            // With lighting off the surface takes the current colour, the white with alpha that
            // setAlphaColour sent, so it shows at full brightness.
            glDisable(GL_LIGHTING);
         }
      }
   }

   // Wrap modes belong to the bound texture object, not to the unit. They are therefore set after
   // the bind and for each material, even when no flag changed.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (flags & TSMaterialList::SWrap) != 0 ? GL_REPEAT : GL_CLAMP);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (flags & TSMaterialList::TWrap) != 0 ? GL_REPEAT : GL_CLAMP);

   if (state.envMapMethod == TSRenderState::EnvMapThreeUnits)
   {
      activeUnit(state.envMapUnit + 2);
      glBindTexture(GL_TEXTURE_2D, texture);
      activeUnit(state.envMapUnit);
      glBindTexture(GL_TEXTURE_2D, materialTexture(materials, materials->getReflectanceMap(index)));
      activeUnit(state.baseUnit);
   }
   // A material without a detail map switches the unit off, so the colour passes through it. The
   // detail unit must be active here because setDetailScale writes to the active unit's texture
   // matrix.
   if (state.detailMethod == TSRenderState::DetailOneUnit || state.detailMethod == TSRenderState::DetailUnitChain)
   {
      activeUnit(state.detailUnit);
      const S32 detailMap = materials->getDetailMap(index);
      if (detailMap >= 0)
      {
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, materialTexture(materials, detailMap));
         setDetailScale(materials->getDetailScale(index));
      }
      else
      {
         glDisable(GL_TEXTURE_2D);
      }
      activeUnit(state.baseUnit);
   }
   // Under an override, a translucent material draws its own texture with an identity texture
   // matrix, while opaque ones use the matrix already in place. textureMatrixPushed keeps this to
   // one push at a time, so a run of translucent materials does not stack more.
   if (state.textureMatrixPushed && (!state.overrideOn || !isTranslucent))
   {
      glMatrixMode(GL_TEXTURE);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      state.textureMatrixPushed = false;
   }
   else if (!state.textureMatrixPushed && state.overrideOn && isTranslucent)
   {
      glMatrixMode(GL_TEXTURE);
      glPushMatrix();
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      state.textureMatrixPushed = true;
   }

   // A reflection amount of 0.5 with a scale of 0.8 gives 0.4. A material that never reflects uses
   // 1, so its alpha is not reduced.
   state.reflection = (flags & TSMaterialList::NeverEnvMap) != 0
                         ? 1.0f
                         : materials->getReflectionAmount(index) * state.envMapScale;
   // Comes after both fogAlpha and reflection are settled, as the product uses them.
   updateAlpha();

   if (gTSGlobalFadeAlpha < 1.0f && gGLCapabilities.hasTexEnvCombine)
   {
      // This unit takes the incoming alpha as its reflection weight, and that alpha is about to
      // become the global fade.
      if (state.envMapMethod == TSRenderState::EnvMapOneUnit)
      {
         activeUnit(state.envMapUnit);
         glDisable(GL_TEXTURE_2D);
         activeUnit(state.baseUnit);
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, isTranslucent ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      F32 colour[4] = {1.0f, 1.0f, 1.0f, gTSGlobalFadeAlpha};
      // The query overwrites all four components, so the fade has to be put into the alpha
      // afterwards. The combiner then takes its alpha from this constant alone, in place of the
      // texture's and the colour's.
      glGetFloatv(GL_CURRENT_COLOR, colour);
      colour[3] = gTSGlobalFadeAlpha;
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
      combine(GL_MODULATE, GL_REPLACE);
      sources(GL_TEXTURE, GL_SRC_COLOR, GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
   }
}

// Tells whether both frames lie wholly inside the arrays. With 100 vertices per frame and 300
// stored, frame 2 needs 300 and passes, while frame 3 needs 400 and fails. The render methods call
// it before they form any pointer.
bool TSMesh::hasFrame(S32 frame, S32 matFrame) const
{
   if (vertsPerFrame <= 0 || frame < 0 || matFrame < 0)
   {
      return false;
   }
   const U32 perFrame = U32(vertsPerFrame);
   return U32(frame + 1) * perFrame <= verts.size() && U32(frame + 1) * perFrame <= norms.size() &&
          U32(matFrame + 1) * perFrame <= tverts.size();
}

// Replaces the rotation of the model-view matrix so the mesh faces the viewer, and keeps the
// translation in elements 3, 7 and 11. The new matrix stays loaded on return.
void TSMesh::applyBillboard() const
{
   if ((meshFlags & Billboard) == 0)
   {
      return;
   }
   MatrixF m;
   dgl::getModelview(&m);
   if ((meshFlags & BillboardZAxis) == 0)
   {
      // Identity axes line the mesh up with the eye's own axes.
      m[0] = 1.0f, m[1] = 0.0f, m[2] = 0.0f;
      m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
      m[8] = 0.0f, m[9] = 0.0f, m[10] = 1.0f;
   }
   else
   {
      // The mesh's z axis (the model-view's third column) stays; x turns to be perpendicular to
      // it and to the view direction, y completes the frame.
      Point3F z(m[2], m[6], m[10]);
      MathRoutineTable.normalize3F(z);
      Point3F view(0.0f, 0.0f, 1.0f);
      // When z is within about 8 degrees of the view direction the cross product is close to zero
      // and could not be normalised well, so the eye's y axis stands in.
      if (std::fabs(z.z) > 0.99f)
      {
         view.set(0.0f, 1.0f, 0.0f);
      }
      // Takes x as view cross z, then y as z cross x. For an upright z of (0, 1, 0), x becomes
      // (-1, 0, 0) and y becomes (0, 0, 1), which points at the viewer. y needs no normalising,
      // since z and x are perpendicular unit vectors.
      Point3F x(view.y * z.z - view.z * z.y, view.z * z.x - view.x * z.z, view.x * z.y - view.y * z.x);
      MathRoutineTable.normalize3F(x);
      const Point3F y(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x);
      m[0] = x.x, m[4] = x.y, m[8] = x.z;
      m[1] = y.x, m[5] = y.y, m[9] = y.z;
      m[2] = z.x, m[6] = z.y, m[10] = z.z;
   }
   dgl::loadMatrix(m);
   // Both branches loaded unit axes, which dropped any scale the old matrix held, so the object's
   // scale is applied again.
   if (const Point3F* scale = gTSRenderState.objectScale)
   {
      glScalef(scale->x, scale->y, scale->z);
   }
}

void TSMesh::drawPrimitives(U32 first, U32 end, TSMaterialList* materials) const
{
   TSRenderState& state = gTSRenderState;
   for (U32 i = first; i < end; i++)
   {
      const TSDrawPrimitive& primitive = primitives[i];
      // Compares the low 29 bits only, so two primitives that differ just in their type bits share
      // one material set-up.
      if (((primitive.matIndex ^ state.currentMaterial) & 0x1FFFFFFF) != 0)
      {
         setMaterial(primitive.matIndex, materials);
      }
      // GL_TRIANGLES, GL_TRIANGLE_STRIP and GL_TRIANGLE_FAN are consecutive values, so the type in
      // the top bits is simply added: 0 gives triangles, 1 a strip and 2 a fan. The start is an
      // offset into the 16-bit index array.
      glDrawElements(GL_TRIANGLES + ((primitive.matIndex & TSDrawPrimitive::TypeMask) >> 30),
                     primitive.numElements, GL_UNSIGNED_SHORT, indices.address() + primitive.start);
   }
}

// Draws one frame of geometry with one frame of texture coordinates, chosen independently. It
// draws nothing if either is out of range.
void TSMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (!hasFrame(frame, matFrame))
   {
      return;
   }
   applyBillboard();
   // The pointers start at the chosen frame, so the same indices serve all frames. With 100
   // vertices per frame, frame 2 starts at vertex 200 and index 5 reads vertex 205.
   const U32 firstVert = U32(frame * vertsPerFrame);
   const Point2F* coordinates = tverts.address() + U32(matFrame * vertsPerFrame);
   glVertexPointer(3, GL_FLOAT, 0, verts.address() + firstVert);
   glNormalPointer(GL_FLOAT, 0, norms.address() + firstVert);
   glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
   const TSRenderState& state = gTSRenderState;
   if (state.detailMethod == TSRenderState::DetailOneUnit || state.detailMethod == TSRenderState::DetailUnitChain)
   {
      // Each unit has its own coordinate pointer. The detail unit reuses the base coordinates, and
      // its texture matrix supplies the tiling.
      clientUnit(state.detailUnit);
      glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
      clientUnit(state.baseUnit);
   }
   if (usesArrayLock())
   {
      // The locked range counts from the pointers set above, so it begins at 0. The arrays must
      // not change until the unlock.
      glLockArraysEXT(0, vertsPerFrame);
   }
   drawPrimitives(0, primitives.size(), materials);
   if (usesArrayLock())
   {
      glUnlockArraysEXT();
   }
}

void TSSkinMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   // Skinning runs before the base method, which takes its vertex pointers from the result.
   // Without transforms the vertices are drawn as they stand.
   if (smNodeTransforms != nullptr)
   {
      updateSkin(smNodeTransforms);
   }
   TSMesh::render(frame, matFrame, materials);
}

// Draws clusters in an order that depends on where the viewer is, so that translucent parts can
// blend in sequence. Frames may differ in vertex count here, so the start and count come from
// per-frame tables instead of vertsPerFrame.
void TSSortedMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (frame < 0 || U32(frame) >= startCluster.size() || U32(frame) >= firstVerts.size() ||
       U32(frame) >= numVerts.size())
   {
      return;
   }
   // A material frame of 0 means that the texture coordinates follow the geometry frame; any other
   // value selects its own set.
   const S32 tFrame = matFrame != 0 ? matFrame : frame;
   if (tFrame < 0 || U32(tFrame) >= firstTVerts.size())
   {
      return;
   }
   const U32 firstVert = U32(firstVerts[U32(frame)]);
   const U32 count = U32(numVerts[U32(frame)]);
   const U32 firstTVert = U32(firstTVerts[U32(tFrame)]);
   if (firstVert + count > verts.size() || firstVert + count > norms.size() || firstTVert + count > tverts.size())
   {
      return;
   }
   applyBillboard();
   MatrixF inverse;
   // The translation of the inverted model-view matrix is the eye's position in the mesh's own
   // space, where the cluster planes are given. It is read after applyBillboard, so it matches the
   // matrix used for drawing.
   dgl::getModelview(&inverse);
   MathRoutineTable.matrixInverse(inverse);
   const Point3F viewer(inverse[3], inverse[7], inverse[11]);

   glVertexPointer(3, GL_FLOAT, 0, verts.address() + firstVert);
   glNormalPointer(GL_FLOAT, 0, norms.address() + firstVert);
   glTexCoordPointer(2, GL_FLOAT, 0, tverts.address() + firstTVert);
   if (usesArrayLock())
   {
      glLockArraysEXT(0, GLsizei(count));
   }
   if (alwaysWriteDepth)
   {
      glDepthMask(GL_TRUE);
   }
   S32 cluster = startCluster[U32(frame)];
   // Each cluster is drawn at most once, whatever the links say.
   for (U32 drawn = 0; cluster >= 0 && U32(cluster) < clusters.size() && drawn < clusters.size(); drawn++)
   {
      const Cluster& c = clusters[U32(cluster)];
      for (S32 i = c.startPrimitive; i < c.endPrimitive && U32(i) < primitives.size(); i++)
      {
         const U32 before = gTSRenderState.currentMaterial;
         drawPrimitives(U32(i), U32(i) + 1, materials);
         if (alwaysWriteDepth && before != gTSRenderState.currentMaterial)
         {
            glDepthMask(GL_TRUE);
         }
      }
      // Equal links mean the order does not depend on the viewer, so the plane test is skipped.
      if (c.frontCluster == c.backCluster)
      {
         cluster = c.frontCluster;
      }
      else
      {
         const F32 side = c.normal.x * viewer.x + c.normal.y * viewer.y + c.normal.z * viewer.z;
         // Picks the next cluster by the side of the plane the viewer is on. With normal (0, 0,
         // 1), k of 2 and the viewer at z 5, 5 is greater than 2 and the front link is followed; a
         // viewer exactly on the plane takes the back link.
         cluster = side > c.k ? c.frontCluster : c.backCluster;
      }
   }
   // Puts depth writes back to what the recorded material implies, so a following mesh that reuses
   // this material finds GL and the record in agreement.
   if (alwaysWriteDepth && translucent(gTSRenderState.currentFlags))
   {
      glDepthMask(GL_FALSE);
   }
   if (usesArrayLock())
   {
      glUnlockArraysEXT();
   }
}

// Draws the reflective primitives again, for use between beginEnvironmentPass and
// endEnvironmentPass. It binds reflectance maps on the active unit, which the begin call leaves at
// 0, and skips primitives with no material or one that never reflects.
void TSMesh::renderEnvironmentMap(S32 frame, S32, TSMaterialList* materials)
{
   if (!hasFrame(frame, 0))
   {
      return;
   }
   TSRenderState& state = gTSRenderState;
   const U32 firstVert = U32(frame * vertsPerFrame);
   glVertexPointer(3, GL_FLOAT, 0, verts.address() + firstVert);
   glNormalPointer(GL_FLOAT, 0, norms.address() + firstVert);
   if (usesArrayLock())
   {
      glLockArraysEXT(0, vertsPerFrame);
   }
   // Starts as a word that no drawn primitive can carry, since those with the no-material bit are
   // skipped.
   U32 previous = TSDrawPrimitive::NoMaterial;
   for (const TSDrawPrimitive& primitive : primitives)
   {
      const U32 word = materialWord(primitive.matIndex, materials);
      const U32 index = word & TSDrawPrimitive::MaterialMask;
      if ((word & TSDrawPrimitive::NoMaterial) != 0 || (materials->getFlags(index) & TSMaterialList::NeverEnvMap) != 0)
      {
         continue;
      }
      if (((word ^ previous) & 0x1FFFFFFF) != 0)
      {
         previous = word;
         state.reflection = materials->getReflectionAmount(index) * state.envMapScale;
         glBindTexture(GL_TEXTURE_2D, materialTexture(materials, materials->getReflectanceMap(index)));
         updateAlpha();
      }
      glDrawElements(GL_TRIANGLES + ((primitive.matIndex & TSDrawPrimitive::TypeMask) >> 30),
                     primitive.numElements, GL_UNSIGNED_SHORT, indices.address() + primitive.start);
   }
   if (usesArrayLock())
   {
      glUnlockArraysEXT();
   }
}

// Draws the primitives that have a detail map again, between beginDetailPass and endDetailPass.
// Texture and scale are changed only when the material word does.
void TSMesh::renderDetailMap(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (!hasFrame(frame, matFrame))
   {
      return;
   }
   const U32 firstVert = U32(frame * vertsPerFrame);
   glVertexPointer(3, GL_FLOAT, 0, verts.address() + firstVert);
   glNormalPointer(GL_FLOAT, 0, norms.address() + firstVert);
   glTexCoordPointer(2, GL_FLOAT, 0, tverts.address() + U32(matFrame * vertsPerFrame));
   if (usesArrayLock())
   {
      glLockArraysEXT(0, vertsPerFrame);
   }
   U32 previous = TSDrawPrimitive::NoMaterial;
   for (const TSDrawPrimitive& primitive : primitives)
   {
      const U32 word = materialWord(primitive.matIndex, materials);
      const U32 index = word & TSDrawPrimitive::MaterialMask;
      if ((word & TSDrawPrimitive::NoMaterial) != 0)
      {
         continue;
      }
      const S32 detailMap = materials->getDetailMap(index);
      // Tested here as well as in materialTexture, which would return texture 0 and let the
      // primitive be drawn without its detail map.
      if (detailMap < 0 || U32(detailMap) >= materials->size())
      {
         continue;
      }
      if (((word ^ previous) & 0x1FFFFFFF) != 0)
      {
         previous = word;
         glBindTexture(GL_TEXTURE_2D, materialTexture(materials, detailMap));
         setDetailScale(materials->getDetailScale(index));
      }
      glDrawElements(GL_TRIANGLES + ((primitive.matIndex & TSDrawPrimitive::TypeMask) >> 30),
                     primitive.numElements, GL_UNSIGNED_SHORT, indices.address() + primitive.start);
   }
   if (usesArrayLock())
   {
      glUnlockArraysEXT();
   }
}

// Sends bare positions and leaves colour, blending and the vertex array's enable to the caller.
// There is no material list to check against, so just the word's own no-material bit causes a
// skip.
void TSMesh::renderFog(S32 frame)
{
   if (!hasFrame(frame, 0))
   {
      return;
   }
   glVertexPointer(3, GL_FLOAT, 0, verts.address() + U32(frame * vertsPerFrame));
   for (const TSDrawPrimitive& primitive : primitives)
   {
      if ((primitive.matIndex & TSDrawPrimitive::NoMaterial) != 0)
      {
         continue;
      }
      glDrawElements(GL_TRIANGLES + ((primitive.matIndex & TSDrawPrimitive::TypeMask) >> 30),
                     primitive.numElements, GL_UNSIGNED_SHORT, indices.address() + primitive.start);
   }
}

// Prepares a blended pass over geometry already drawn: unit 0 takes the reflectance map, unit 1
// the sphere map.
void TSMesh::beginEnvironmentPass()
{
   const TSRenderState& state = gTSRenderState;
   activeUnit(0);
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_CULL_FACE);
   glEnable(GL_BLEND);
   glDepthMask(GL_FALSE);
   glFrontFace(GL_CW);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   activeUnit(1);
   glEnable(GL_TEXTURE_2D);
   sphereMap(true);
   glBindTexture(GL_TEXTURE_2D, state.envMapTexture);
   // With replace mode, a sphere map that has no alpha channel supplies the colour while the alpha
   // from unit 0 passes through to weight the blend.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
   activeUnit(0);
   setAlphaColour(state.envMapAlpha * state.reflection);
}

// Clears unit 1 first and ends on unit 0, which is left active for later drawing.
void TSMesh::endEnvironmentPass()
{
   activeUnit(1);
   sphereMap(false);
   glDisable(GL_TEXTURE_2D);
   activeUnit(0);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_CULL_FACE);
   glDisable(GL_BLEND);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDepthMask(GL_TRUE);
}

void TSMesh::beginDetailPass()
{
   const TSRenderState& state = gTSRenderState;
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glEnable(GL_CULL_FACE);
   glFrontFace(GL_CW);
   glDepthMask(GL_FALSE);
   // The result is source * screen + screen * source, twice the product of the two. A source of
   // 0.5 leaves the screen unchanged.
   glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   // Blend mode computes colour * (1 - T) + constant * T, here h * (1 - T) + (1 - h) * T. At
   // strength 1 this is the texel itself; at strength 0 it is 0.5 everywhere, which the doubled
   // product above turns into no change.
   const F32 h = (1.0f - state.detailStrength) * 0.5f;
   const F32 constant[4] = {1.0f - h, 1.0f - h, 1.0f - h, 1.0f};
   glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
   glColor4f(h, h, h, 1.0f);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
   // The arithmetic needs the colour h to reach the texture unit exactly, and lighting would
   // replace it.
   glDisable(GL_LIGHTING);
   gTSRenderState.lastDetailScale = 1.0f;
}

void TSMesh::endDetailPass()
{
   // Lighting comes back only where it was on: a scene drawn without lights stays unlit.
   if (gTSRenderState.lightingOn)
   {
      glEnable(GL_LIGHTING);
   }
   // Removes the scale setDetailScale loaded. beginDetailPass sets the recorded scale to 1 for the
   // next pass, in keeping with this identity.
   glMatrixMode(GL_TEXTURE);
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glDisable(GL_CULL_FACE);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDepthMask(GL_TRUE);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Sets white with the given alpha, and skips the GL calls when the value is within 0.001 of that
// of the previous call. The previous value is kept across calls and starts at 1, so a first call
// with 1 sends nothing.
void TSMesh::setFade(F32 alpha)
{
   static F32 fade = 1.0f;
   if (std::fabs(alpha - fade) > 0.001f)
   {
      setAlphaColour(alpha);
   }
   fade = alpha;
}

void TSMesh::clearFade()
{
   // Goes through the same comparison: after a fade of 0.5 it sends opaque white, and after a fade
   // of 1 it sends nothing.
   setFade(1.0f);
}
