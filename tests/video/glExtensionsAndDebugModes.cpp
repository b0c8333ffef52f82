/*
 * Checks how GL extensions are detected and how two debug modes change drawing, using a recorder
 * in place of a driver. The extension tests set the GL strings and numbers, run
 * GLLoader::initExtensions() and compare the looked-up functions, the capabilities and the printed
 * report. The debug mode tests switch outline or metrics on through console commands, draw, and
 * compare the recorded calls or the counters. The modes work by replacing cells of the live
 * function table, so they have to be switched off again after each test.
 */
#include "glTestFixture.h"

#include "support/recordingGL.h"

#include "windows/glFunctions.h"

namespace
{
   class GLExtensions : public GLTableTest
   {
   protected:
      RecordingGL recording;
   };

   TEST_F(GLExtensions, BlendMinMaxBindsTheBlendEquation)
   {
      recording.strings[GL_EXTENSIONS] = "GL_EXT_blend_minmax GL_ARB_multitexture";
      recording.numbers[GL_MAX_TEXTURE_UNITS_ARB] = 4;
      EXPECT_TRUE(GLLoader::initExtensions());
      // The multitexture functions are looked up before the blend equation, although the extension
      // string names them the other way round. Detection follows its own fixed order.
      EXPECT_EQ(recording.callsTo("wglGetProcAddress"),
                (std::vector<std::string>{"wglGetProcAddress(glActiveTextureARB)",
                                          "wglGetProcAddress(glClientActiveTextureARB)",
                                          "wglGetProcAddress(glMultiTexCoord2fARB)",
                                          "wglGetProcAddress(glMultiTexCoord2fvARB)",
                                          "wglGetProcAddress(glBlendEquationEXT)"}));
      EXPECT_TRUE(gGLCapabilities.hasBlendMinMax);
      EXPECT_EQ(gGLCapabilities.maxTextureUnits, 4);
      EXPECT_EQ(lines()[0], "OpenGL Init: Enabled Extensions");
      EXPECT_EQ(lines()[1], "  ARB_multitexture (Max Texture Units: 4)");
      EXPECT_EQ(lines()[2], "  EXT_blend_minmax");
      EXPECT_EQ(lines()[3], "OpenGL Init: Disabled Extensions");
   }

   TEST_F(GLExtensions, TheReportListsWhatIsMissingAndTheVariablesFollow)
   {
      recording.strings[GL_EXTENSIONS] = "GL_SGIS_texture_edge_clamp WGL_EXT_swap_control";
      GLLoader::initExtensions();
      // Edge clamping is detected but gets no line in either half of the report, and it needs no
      // function lookup.
      EXPECT_TRUE(gGLCapabilities.hasEdgeClamp);
      EXPECT_FALSE(gGLCapabilities.hasTexEnvAdd);
      // Without multitexture the unit count is 1.
      EXPECT_EQ(gGLCapabilities.maxTextureUnits, 1);
      EXPECT_TRUE(gGLCapabilities.hasSwapControl);
      EXPECT_EQ(recording.callsTo("wglGetProcAddress"),
                (std::vector<std::string>{"wglGetProcAddress(wglSwapIntervalEXT)",
                                          "wglGetProcAddress(wglGetSwapIntervalEXT)"}));
      EXPECT_EQ(lines(), (std::vector<std::string>{
                            "OpenGL Init: Enabled Extensions", "  WGL_EXT_swap_control",
                            "OpenGL Init: Disabled Extensions", "  ARB_multitexture",
                            "  EXT_blend_color", "  EXT_blend_minmax", "  EXT_paletted_texture",
                            "  EXT_compiled_vertex_array", "  NV_vertex_array_range",
                            "  EXT_texture_env_combine", "  EXT_packed_pixels", "  EXT_fog_coord",
                            "  ARB_texture_compression", "  EXT_texture_compression_s3tc",
                            "  3DFX_texture_compression_FXT1", "  (ARB|EXT)_texture_env_add",
                            "  EXT_texture_filter_anisotropic"}));
      EXPECT_STREQ(Con::getVariable("$SwapIntervalSupported"), "1");
      EXPECT_STREQ(Con::getVariable("$FogCoordSupported"), "0");
   }

   TEST_F(GLExtensions, WithoutPalettedTexturesTheForcedPreferenceTurnsTo16Bit)
   {
      // No extension string is set, so paletted textures are missing. The forced preference then
      // moves over: paletted goes from 1 to 0 and 16 bit from 0 to 1.
      Con::setBoolVariable("$pref::OpenGL::forcePalettedTexture", true);
      Con::setBoolVariable("$pref::OpenGL::force16BitTexture", false);
      GLLoader::initExtensions();
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::forcePalettedTexture"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::force16BitTexture"), "1");
   }

   TEST_F(GLExtensions, AnisotropyIsReadWithItsMaximum)
   {
      recording.strings[GL_EXTENSIONS] = "GL_EXT_texture_filter_anisotropic";
      recording.numbers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
      GLLoader::initExtensions();
      EXPECT_EQ(lines()[1], "  EXT_texture_filter_anisotropic (Max anisotropy: 16)");
   }

   class GLDebugModeTest : public GLTableTest
   {
   protected:
      // Switches both modes off whichever one the test used, and does so before the base class
      // tears down, while the tables are still as the test left them.
      void TearDown() override
      {
         call({"GLEnableOutline", "0"});
         call({"GLEnableMetrics", "0"});
         GLTableTest::TearDown();
      }

      RecordingGL recording;
   };

   // One draw call and the exact list of calls it should produce.
   struct OutlineCase
   {
      GLenum mode;
      GLsizei count;
      std::vector<std::string> calls;
   };

   // Builds the calls for one batch of separate lines, where 1 is GL_LINES. The edge {0, 1} gives
   // glBegin(1), glArrayElement(0), glArrayElement(1), glEnd(). An empty list still gives the
   // begin and end pair.
   std::vector<std::string> lineBatch(const std::vector<std::pair<int, int>>& edges)
   {
      std::vector<std::string> calls{"glBegin(1)"};
      for (const auto& [a, b] : edges)
      {
         calls.push_back("glArrayElement(" + std::to_string(a) + ")");
         calls.push_back("glArrayElement(" + std::to_string(b) + ")");
      }
      calls.push_back("glEnd()");
      return calls;
   }

   TEST_F(GLDebugModeTest, OutlineDrawsFilledPrimitivesAsEdges)
   {
      // Strips and fans draw a shared edge once: in the triangle strip vertex 2 adds {0, 2} and
      // {1, 2}, and vertex 3 adds {1, 3} and {2, 3}. Incomplete primitives are dropped, so 7
      // vertices make two triangles, while 3 vertices of a quad strip make an empty batch.
      // Polygons and lines pass through as ordinary draw calls.
      const OutlineCase cases[] = {
         {GL_TRIANGLE_STRIP, 4, lineBatch({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}})},
         {GL_TRIANGLES, 7, lineBatch({{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}})},
         {GL_TRIANGLE_FAN, 4, lineBatch({{0, 1}, {1, 2}, {0, 2}, {2, 3}, {0, 3}})},
         {GL_QUADS, 4, lineBatch({{0, 1}, {1, 2}, {2, 3}, {0, 3}})},
         {GL_QUAD_STRIP, 6, lineBatch({{0, 1}, {0, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}})},
         {GL_QUAD_STRIP, 3, lineBatch({})},
         {GL_TRIANGLES, 2, lineBatch({})},
         {GL_POLYGON, 5, {"glDrawArrays(2, 0, 5)"}},
         {GL_LINE_STRIP, 3, {"glDrawArrays(3, 0, 3)"}},
      };
      call({"GLEnableOutline", "1"});
      for (const OutlineCase& test : cases)
      {
         recording.calls.clear();
         glDrawArrays(test.mode, 0, test.count);
         EXPECT_EQ(recording.calls, test.calls) << "mode " << test.mode << " count " << test.count;
      }
   }

   TEST_F(GLDebugModeTest, OutlineReadsIndicesOfEachType)
   {
      call({"GLEnableOutline", "1"});
      const GLubyte bytes[] = {7, 8, 9};
      // 300 does not fit in a byte and 70000 does not fit in 16 bits, so reading indices at the
      // wrong width would give other numbers.
      const GLushort shorts[] = {300, 301, 302};
      const GLuint words[] = {70000, 70001, 70002};
      glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes);
      glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, shorts);
      glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, words);
      std::vector<std::string> expected;
      for (const auto& edges : {lineBatch({{7, 8}, {8, 9}, {7, 9}}),
                                lineBatch({{300, 301}, {301, 302}, {300, 302}}),
                                lineBatch({{70000, 70001}, {70001, 70002}, {70000, 70002}})})
      {
         expected.insert(expected.end(), edges.begin(), edges.end());
      }
      EXPECT_EQ(recording.calls, expected);
   }

   TEST_F(GLDebugModeTest, OutlineSwapClearsTheNextFrameAndSwitchingOffRestoresTheCells)
   {
      call({"GLEnableOutline", "1"});
      EXPECT_EQ(wglSwapBuffers(nullptr), 1);
      // The clear follows the swap, so it prepares the next frame and leaves the shown one alone.
      // 16640 is the color bit 16384 plus the depth bit 256.
      EXPECT_EQ(recording.calls, (std::vector<std::string>{"wglSwapBuffers(null)", "glClear(16640)"}));
      call({"GLEnableOutline", "0"});
      // Switching off must put the saved pointers back, or later drawing would still go through
      // the outline versions.
      EXPECT_EQ(gGL.glDrawArrays, gGLSaved.glDrawArrays);
      EXPECT_EQ(gGL.wglSwapBuffers, gGLSaved.wglSwapBuffers);
   }

   TEST_F(GLDebugModeTest, MetricsCountTrianglesAndPrimitivesOfTheCategory)
   {
      call({"GLEnableMetrics", "1"});
      glDrawArrays(GL_TRIANGLES, 0, 7);
      // Seven vertices hold two whole triangles, and the one left over is not counted. The draw
      // call counts as one primitive.
      EXPECT_STREQ(Con::getVariable("$OpenGL::triCount0"), "2");
      EXPECT_STREQ(Con::getVariable("$OpenGL::primCount0"), "1");
      // The category selects the counter pair by its number, here $OpenGL::triCount3 and
      // $OpenGL::primCount3.
      gGLCapabilities.metricsCategory = 3;
      // A fan of 6 vertices has 6 - 2 = 4 triangles. Metrics count from the mode and count alone,
      // so null indices do no harm here. The lines that follow add a primitive but no triangle.
      glDrawElements(GL_TRIANGLE_FAN, 6, GL_UNSIGNED_SHORT, nullptr);
      glDrawArrays(GL_LINES, 0, 6);
      EXPECT_STREQ(Con::getVariable("$OpenGL::triCount3"), "4");
      EXPECT_STREQ(Con::getVariable("$OpenGL::primCount3"), "2");
      // Counting does not replace the drawing: each call is passed on with its arguments
      // unchanged.
      EXPECT_EQ(recording.calls, (std::vector<std::string>{"glDrawArrays(4, 0, 7)",
                                                           "glDrawElements(6, 6, 5123, null)",
                                                           "glDrawArrays(1, 0, 6)"}));
   }

   TEST_F(GLDebugModeTest, OnlyOneModeIsOnAtATime)
   {
      call({"GLEnableMetrics", "1"});
      // The mode that is already on wins, and the second request is ignored without a message. It
      // takes effect only after the first mode has been switched off, and the same holds the other
      // way round below.
      call({"GLEnableOutline", "1"});
      EXPECT_FALSE(GLDebugModes::isOutlineOn());
      EXPECT_TRUE(lines().empty());
      call({"GLEnableMetrics", "0"});
      call({"GLEnableOutline", "1"});
      call({"GLEnableMetrics", "1"});
      EXPECT_TRUE(GLDebugModes::isOutlineOn());
      EXPECT_FALSE(GLDebugModes::isMetricsOn());
   }
}
