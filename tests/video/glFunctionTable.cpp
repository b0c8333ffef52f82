/*
 * Loads the GL function table from made-up libraries and checks which entry points are looked up,
 * which cells end up bound and what the console reports. fakeExports plays the lookup of such a
 * library: it notes the name it is asked for and answers from the recording cells, so a test reads
 * the names back through asked() and the messages through lines(). The name lists outlive a single
 * test, so SetUp resets them, and TearDown unregisters the two libraries it put in place.
 */
#include "glTestFixture.h"

#include "support/recordingGL.h"

#include "host/hostLibrary.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <set>

namespace
{
   // Static storage behind a function, because the lookup callback is a plain function pointer and
   // has no test object to write to.
   std::vector<std::string>& askedNames()
   {
      static std::vector<std::string> names;
      return names;
   }

   std::set<std::string>& withheldNames()
   {
      static std::set<std::string> names;
      return names;
   }

   // A library that has every entry point except the withheld ones; "wd3d" context names are
   // answered like the "wgl" ones.
   void* fakeExports(const char* name)
   {
      // Noted before the withheld check, so asked() is also true for a name that was then answered
      // with null.
      askedNames().push_back(name);
      if (withheldNames().count(name) != 0)
      {
         return nullptr;
      }
      std::string exported = name;
      // rfind from position 0 matches the prefix only. For example wd3dMakeCurrent loses its first
      // four letters and is looked up as wglMakeCurrent.
      if (exported.rfind("wd3d", 0) == 0)
      {
         exported = "wgl" + exported.substr(4);
      }
      return RecordingGLCells::find(exported.c_str());
   }

   class GLFunctionTable : public GLTableTest
   {
   protected:
      void SetUp() override
      {
         askedNames().clear();
         // Assignment replaces the whole set, which also drops names an earlier test inserted. A
         // load accepts the absence of these eight without a message, so tests that compare
         // console output start from silence.
         withheldNames() = {"glAvailableVertexBufferEXT", "glAllocateVertexBufferEXT",
                            "glLockVertexBufferEXT", "glUnlockVertexBufferEXT",
                            "glSetVertexBufferEXT", "glOffsetVertexBufferEXT",
                            "glFillVertexBufferEXT", "glFreeVertexBufferEXT"};
         HostLibrary::setFakeLibrary("fakegl", &fakeExports);
         HostLibrary::setFakeLibrary("fakeglu", &fakeExports);
      }

      void TearDown() override
      {
         // The table is unloaded first, while the libraries it was loaded from are still
         // registered.
         GLTableTest::TearDown();
         HostLibrary::setFakeLibrary("fakegl", nullptr);
         HostLibrary::setFakeLibrary("fakeglu", nullptr);
      }

      static bool asked(const char* name)
      {
         return std::find(askedNames().begin(), askedNames().end(), name) != askedNames().end();
      }
   };

   TEST_F(GLFunctionTable, BeforeAnyLoadACallReachesItsStub)
   {
      EXPECT_EQ(glGetString(GL_VERSION), nullptr);
      EXPECT_FALSE(glIsEnabled(GL_BLEND));
      EXPECT_EQ(glGenLists(1), 0u);
      EXPECT_EQ(wglCreateContext(nullptr), nullptr);
      EXPECT_EQ(wglSwapBuffers(nullptr), 0);
      EXPECT_EQ(wglSwapIntervalEXT(1), 0);
      // The wording tells which group a stub belongs to. wglCreateContext is in the WGLD3D group,
      // the one that can be bound under the wd3d prefix.
      EXPECT_EQ(lines(), (std::vector<std::string>{
                            "Could not load this GL function: glGetString",
                            "Could not load this GL function: glIsEnabled",
                            "Could not load this GL function: glGenLists",
                            "Could not load this WGLD3D function: wglCreateContext",
                            "Could not load this WGL function: wglSwapBuffers",
                            "Could not load this WGLEXT function: wglSwapIntervalEXT"}));
   }

   TEST_F(GLFunctionTable, ALibraryWithoutTheVertexBufferEntriesLoadsSilently)
   {
      RecordingGL recording;
      GLLoader::resetGL();
      GLLoader::resetWGL();
      ASSERT_TRUE(GLLoader::load("fakegl", "fakeglu"));
      EXPECT_TRUE(lines().empty());
      EXPECT_TRUE(asked("glAccum"));
      EXPECT_TRUE(asked("gluBuild2DMipmaps"));
      EXPECT_TRUE(asked("wglMakeCurrent"));
      EXPECT_TRUE(asked("wglSwapBuffers"));

      // Binding is proved by its effect: the call lands in the recorder, which writes
      // GL_COLOR_BUFFER_BIT in decimal.
      glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_EQ(recording.calls, std::vector<std::string>{"glClear(16384)"});
      // The load kept quiet about this entry, so its absence shows only here, when the stub
      // returns false and prints.
      EXPECT_FALSE(glAvailableVertexBufferEXT());
      EXPECT_EQ(lines(), std::vector<std::string>{
                            "Could not load this GL function: glAvailableVertexBufferEXT"});
   }

   TEST_F(GLFunctionTable, MissingEntriesAreNamedAndStayStubs)
   {
      // One name is withheld from each of three groups. Each group prints its own summary after
      // its missing names, and the load still succeeds.
      withheldNames().insert({"glAccum", "gluLookAt", "wglShareLists"});
      ASSERT_TRUE(GLLoader::load("fakegl", "fakeglu"));
      EXPECT_EQ(lines(), (std::vector<std::string>{
                            " Missing OpenGL function 'glAccum'",
                            "You are missing some OpenGL functions.  That's bad.",
                            " Missing GLU function 'gluLookAt'",
                            "You are missing some GLU functions.  That's bad.",
                            " Missing WGL function 'wglShareLists'",
                            "You are missing some WGL Functions.  That's REALLY bad."}));
      mCapture.clear();
      glAccum(GL_ACCUM, 1.0f);
      EXPECT_EQ(lines(), std::vector<std::string>{"Could not load this GL function: glAccum"});
   }

   TEST_F(GLFunctionTable, ALibraryNamedWithD3DBindsTheContextFunctionsUnderItsPrefix)
   {
      HostLibrary::setFakeLibrary("opengl2d3d", &fakeExports);
      ASSERT_TRUE(GLLoader::load("opengl2d3d", "fakeglu"));
      // TearDown does not know this name, so the registration has to be removed here or it would
      // reach later tests.
      HostLibrary::setFakeLibrary("opengl2d3d", nullptr);
      EXPECT_TRUE(asked("wd3dMakeCurrent"));
      EXPECT_TRUE(asked("wd3dCreateContext"));
      // Only the name with the other prefix may be asked for; there is no second try under wgl.
      EXPECT_FALSE(asked("wglMakeCurrent"));
      EXPECT_TRUE(asked("wglSwapBuffers"));
      EXPECT_TRUE(asked("wglDescribePixelFormat"));
      EXPECT_TRUE(lines().empty());
   }

   TEST_F(GLFunctionTable, ASecondLoadBindsNothing)
   {
      ASSERT_TRUE(GLLoader::load("fakegl", "fakeglu"));
      askedNames().clear();
      // These names fail on an empty table, so true here means that the table was already loaded
      // and the names were not used.
      EXPECT_TRUE(GLLoader::load("unknown", "unknown"));
      EXPECT_TRUE(askedNames().empty());
   }

   TEST_F(GLFunctionTable, UnknownLibrariesDoNotLoad)
   {
      EXPECT_FALSE(GLLoader::load("unknown", "fakeglu"));
      // This also shows that the failure above left nothing marked as loaded, because a repeated
      // load would return true.
      EXPECT_FALSE(GLLoader::load("fakegl", "unknown"));
      EXPECT_TRUE(lines().empty());
   }

   TEST_F(GLFunctionTable, UnloadReturnsEveryCellToItsStub)
   {
      ASSERT_TRUE(GLLoader::load("fakegl", "fakeglu"));
      // Set by hand so that unload has a flag to clear.
      gGLCapabilities.hasSwapControl = true;
      ASSERT_TRUE(GLLoader::bindGLExtensions(0xFF));
      ASSERT_TRUE(GLLoader::bindWGLEXT(GLLoader::SwapInterval));
      GLLoader::unload();
      EXPECT_FALSE(gGLCapabilities.hasSwapControl);
      EXPECT_EQ(gGL.glClear, glStubCells().glClear);
      EXPECT_EQ(gGLSaved.glActiveTextureARB, glStubCells().glActiveTextureARB);
      EXPECT_EQ(gGL.wglMakeCurrent, glStubCells().wglMakeCurrent);
      mCapture.clear();
      EXPECT_EQ(wglSwapIntervalEXT(1), 0);
      EXPECT_EQ(lines(), std::vector<std::string>{
                            "Could not load this WGLEXT function: wglSwapIntervalEXT"});
   }

   TEST_F(GLFunctionTable, ExtensionsBindThroughTheContextLookupByGroup)
   {
      RecordingGL recording;
      // The argument is a mask of groups. An empty mask succeeds without a single lookup.
      EXPECT_TRUE(GLLoader::bindGLExtensions(0));
      EXPECT_TRUE(recording.calls.empty());
      EXPECT_TRUE(GLLoader::bindGLExtensions(GLLoader::BlendEquation));
      EXPECT_EQ(recording.calls, std::vector<std::string>{"wglGetProcAddress(glBlendEquationEXT)"});
   }

   TEST_F(GLFunctionTable, AMissingExtensionEntryIsReported)
   {
      EXPECT_FALSE(GLLoader::bindWGLEXT(GLLoader::SwapInterval));
      // Counted instead of comparing the whole output, since other lines may be printed as well.
      // The report must appear exactly once.
      EXPECT_EQ(std::ranges::count(lines(),
                           " Missing WGLEXT function 'wglSwapIntervalEXT'"),
                1);
   }
}
