/*
 * Reads the extension string of the current GL context and records in gGLCapabilities what the
 * driver offers. Extensions that bring functions of their own also select the groups of entry
 * points to bind. After that the limits are queried, a summary is printed, and the main results
 * are copied to console variables for scripts. The order matters: the report prints limits and
 * flags that the earlier steps fill in.
 */
#include "console/console.h"
#include "platform/platformString.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"

GLCapabilities gGLCapabilities = {};

namespace
{
   // A null string, which glGetString returns on failure, means that nothing is supported. The
   // match may start anywhere, so a name given without its "GL_" prefix is found too.
   bool has(const char* extensions, const char* name)
   {
      return extensions != nullptr && strFindSubstring(extensions, name) != nullptr;
   }

   // Pairs a flag with its text through a pointer to member, so both passes of report can walk one
   // table. A new flag shows up in the report only once it has a row there.
   struct ReportLine
   {
      bool GLCapabilities::*flag;
      const char* text;
   };

   // Multitexture and anisotropy carry their values when present; see report().
   const ReportLine kReportLines[] = {
      {&GLCapabilities::hasMultitexture, "  ARB_multitexture"},
      {&GLCapabilities::hasBlendColor, "  EXT_blend_color"},
      {&GLCapabilities::hasBlendMinMax, "  EXT_blend_minmax"},
      {&GLCapabilities::hasPalettedTexture, "  EXT_paletted_texture"},
      {&GLCapabilities::hasCompiledVertexArray, "  EXT_compiled_vertex_array"},
      {&GLCapabilities::hasVertexArrayRange, "  NV_vertex_array_range"},
      {&GLCapabilities::hasTexEnvCombine, "  EXT_texture_env_combine"},
      {&GLCapabilities::hasPackedPixels, "  EXT_packed_pixels"},
      {&GLCapabilities::hasFogCoord, "  EXT_fog_coord"},
      {&GLCapabilities::hasTextureCompression, "  ARB_texture_compression"},
      {&GLCapabilities::hasS3TC, "  EXT_texture_compression_s3tc"},
      {&GLCapabilities::hasFXT1, "  3DFX_texture_compression_FXT1"},
      {&GLCapabilities::hasTexEnvAdd, "  (ARB|EXT)_texture_env_add"},
      {&GLCapabilities::hasAnisotropicFilter, "  EXT_texture_filter_anisotropic"},
      {&GLCapabilities::hasSwapControl, "  WGL_EXT_swap_control"},
   };

   // Goes through the table twice, to list the present extensions together first and the absent
   // ones after them as warnings.
   void report()
   {
      const GLCapabilities& caps = gGLCapabilities;
      Con::print("OpenGL Init: Enabled Extensions");
      for (const ReportLine& line : kReportLines)
      {
         if (!(caps.*line.flag))
         {
            continue;
         }
         if (line.flag == &GLCapabilities::hasMultitexture)
         {
            Con::print("%s (Max Texture Units: %d)", line.text, caps.maxTextureUnits);
         }
         else if (line.flag == &GLCapabilities::hasAnisotropicFilter)
         {
            Con::print("%s (Max anisotropy: %g)", line.text, caps.maxAnisotropy);
         }
         else
         {
            Con::print("%s", line.text);
         }
      }
      Con::warn("OpenGL Init: Disabled Extensions");
      for (const ReportLine& line : kReportLines)
      {
         if (!(caps.*line.flag))
         {
            Con::warn("%s", line.text);
         }
      }
      Con::print("%s", "");
   }
}

// A GL context must be current, or the string and the limits cannot be read. Missing functions
// only lead to warnings; the result is true either way.
bool GLLoader::initExtensions()
{
   GLCapabilities& caps = gGLCapabilities;
   const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
   // The metrics mode uses this as an index into its counters, so it needs a valid start value.
   caps.metricsCategory = 0;

   struct GroupFlag
   {
      const char* name;
      bool GLCapabilities::*flag;
      U32 group;
   };
   // Group 0 marks an extension that needs no functions bound: its flag is set, but it adds
   // nothing to the mask.
   const GroupFlag groupFlags[] = {
      {"GL_EXT_paletted_texture", &GLCapabilities::hasPalettedTexture, ColorTable},
      {"GL_EXT_compiled_vertex_array", &GLCapabilities::hasCompiledVertexArray, CompiledVertexArray},
      {"GL_ARB_multitexture", &GLCapabilities::hasMultitexture, Multitexture},
      {"GL_EXT_blend_color", &GLCapabilities::hasBlendColor, BlendColor},
      {"GL_EXT_blend_minmax", &GLCapabilities::hasBlendMinMax, BlendEquation},
      {"GL_EXT_fog_coord", &GLCapabilities::hasFogCoord, FogCoord},
      {"GL_EXT_texture_compression_s3tc", &GLCapabilities::hasS3TC, 0},
      {"GL_ARB_texture_compression", &GLCapabilities::hasTextureCompression, TextureCompression},
      {"NV_vertex_array_range", &GLCapabilities::hasVertexArrayRange, VertexArrayRange},
      {"3DFX_texture_compression_FXT1", &GLCapabilities::hasFXT1, 0},
   };
   U32 groups = 0;
   for (const GroupFlag& entry : groupFlags)
   {
      // The flag is written in both cases, so running this again for another context clears what
      // the new one lacks.
      caps.*entry.flag = has(extensions, entry.name);
      if (caps.*entry.flag)
      {
         groups |= entry.group;
      }
   }
   // Only groups of advertised extensions are asked for, so the warning means a driver lists an
   // extension but does not supply its functions.
   if (!bindGLExtensions(groups))
   {
      Con::warn("You are missing some OpenGL Extensions.  This is bad.");
   }

   caps.hasPackedPixels = has(extensions, "GL_EXT_packed_pixels");
   caps.hasTexEnvCombine = has(extensions, "GL_EXT_texture_env_combine");
   caps.hasEdgeClamp = has(extensions, "GL_EXT_texture_edge_clamp") ||
                       has(extensions, "GL_SGIS_texture_edge_clamp");
   caps.hasTexEnvAdd = has(extensions, "GL_ARB_texture_env_add") ||
                       has(extensions, "GL_EXT_texture_env_add");
   caps.hasAnisotropicFilter = has(extensions, "GL_EXT_texture_filter_anisotropic");
   // The limit may be queried only if the extension is present, as GL does not know the name
   // otherwise. Without it maxAnisotropy keeps its earlier value, so check the flag first.
   if (caps.hasAnisotropicFilter)
   {
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps.maxAnisotropy);
   }
   if (caps.hasMultitexture)
   {
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &caps.maxTextureUnits);
   }
   else
   {
      // Plain GL has a single texture unit, so code that loops over the units works without the
      // extension.
      caps.maxTextureUnits = 1;
   }

   caps.hasSwapControl = has(extensions, "WGL_EXT_swap_control");
   // The window system functions have a mask of their own; 0 asks for none of them.
   if (!bindWGLEXT(caps.hasSwapControl ? U32(SwapInterval) : 0u))
   {
      Con::warn("You are missing some WGLEXT Functions.  That's possibly VERY bad.");
   }

   report();

   Con::setBoolVariable("$FogCoordSupported", caps.hasFogCoord);
   Con::setBoolVariable("$TextureCompressionSupported", caps.hasTextureCompression);
   Con::setBoolVariable("$AnisotropySupported", caps.hasAnisotropicFilter);
   Con::setBoolVariable("$PalettedTextureSupported", caps.hasPalettedTexture);
   Con::setBoolVariable("$SwapIntervalSupported", caps.hasSwapControl);

   // A preference for paletted textures that the driver cannot meet is turned off and replaced by
   // 16-bit textures. Both preferences are overwritten, so the change outlasts this call.
   if (!caps.hasPalettedTexture && Con::getBoolVariable("$pref::OpenGL::forcePalettedTexture", false))
   {
      Con::setBoolVariable("$pref::OpenGL::forcePalettedTexture", false);
      Con::setBoolVariable("$pref::OpenGL::force16BitTexture", true);
   }
   return true;
}
