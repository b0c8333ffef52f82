/*
 * Checks how Platform recognises a full path and turns other paths into one. makeFullPath joins a
 * path to a base, or to the current directory without one, resolves the dots and slashes as text
 * and writes the result to the caller's buffer. It returns that buffer, or null with an empty
 * string in it when the result does not fit. Apart from the tests that use the current directory,
 * no folder is needed, and the paths named in the table need not exist.
 */
#include "support/scratchFolder.h"

#include "platform/platformPaths.h"

#include <cstring>
#include <string>

namespace
{
   TEST(FullPaths, OnlyRootedPathsAreFull)
   {
      EXPECT_TRUE(Platform::isFullPath("/"));
      EXPECT_TRUE(Platform::isFullPath("/games/x"));
      // A drive letter does not make a path full here; only a leading slash does.
      EXPECT_FALSE(Platform::isFullPath("c:/games/x"));
      EXPECT_FALSE(Platform::isFullPath("games/x"));
      EXPECT_FALSE(Platform::isFullPath(""));
      EXPECT_FALSE(Platform::isFullPath(nullptr));
   }

   TEST(FullPaths, ResolvedAgainstABase)
   {
      struct Case
      {
         const char* path;
         const char* base;
         const char* full;
      };
      // Each ".." removes one folder: "../../x" against "/a/b/c" loses c and b and gives "/a/x".
      // At the root a further ".." has no effect. The base is resolved in the same way,
      // backslashes count as slashes, and names such as "..." or "..x" are ordinary names.
      const Case cases[] = {
         {"data\\maps\\one.map", "/game", "/game/data/maps/one.map"},
         {"../../x", "/a/b/c", "/a/x"},
         {"./x", "/a/b/c", "/a/b/c/x"},
         {"/x", "/a/b/c", "/x"},
         {"\\x\\y", "/a", "/x/y"},
         {"x", "/", "/x"},
         {"x", "/a/", "/a/x"},
         {"x/", "/a", "/a/x"},
         {"x//y/./z/", "/a", "/a/x/y/z"},
         {"", "/a/b", "/a/b"},
         {".", "/a/b", "/a/b"},
         {"..", "/a/b", "/a"},
         {"../..", "/a/b", "/"},
         {"../../../../x", "/a/b", "/x"},
         {"/a/../../etc/./passwd", "/game", "/etc/passwd"},
         {"x/../y", "/game/sub/..", "/game/y"},
         {"...", "/a", "/a/..."},
         {"..x", "/a", "/a/..x"},
      };
      for (const Case& c : cases)
      {
         char buffer[Platform::MaxPathLength];
         EXPECT_EQ(Platform::makeFullPath(c.path, buffer, sizeof(buffer), c.base), buffer) << c.path;
         EXPECT_STREQ(buffer, c.full) << c.path << " against " << c.base;
      }
   }

   class FullPathsInFolder : public ScratchFolder
   {
   };

   TEST_F(FullPathsInFolder, WithoutABaseTheCurrentDirectoryIsUsed)
   {
      char buffer[Platform::MaxPathLength];
      ASSERT_NE(Platform::makeFullPath("a/../b.cs", buffer, sizeof(buffer)), nullptr);
      EXPECT_EQ(std::string(buffer), mRoot + "/b.cs");

      // A relative base is taken from the current directory too.
      ASSERT_NE(Platform::makeFullPath("x", buffer, sizeof(buffer), "sub/dir"), nullptr);
      EXPECT_EQ(std::string(buffer), mRoot + "/sub/dir/x");
   }

   TEST(FullPaths, AResultThatDoesNotFitIsRefusedNotCut)
   {
      // "/game/data" needs 11 bytes with its terminator.
      char buffer[16];
      // The filler shows which bytes a call has written.
      memset(buffer, '#', sizeof(buffer));
      EXPECT_EQ(Platform::makeFullPath("data", buffer, 11, "/game"), buffer);
      EXPECT_STREQ(buffer, "/game/data");

      memset(buffer, '#', sizeof(buffer));
      EXPECT_EQ(Platform::makeFullPath("data", buffer, 10, "/game"), nullptr);
      EXPECT_STREQ(buffer, "");
      // The first byte past the stated size of 10 must still hold the filler, although the array
      // itself goes on.
      EXPECT_EQ(buffer[10], '#');

      memset(buffer, '#', sizeof(buffer));
      EXPECT_EQ(Platform::makeFullPath("x", buffer, 5, "/a/b/c"), nullptr);
      EXPECT_STREQ(buffer, "");

      // Even the root needs two bytes, the slash and its terminator.
      EXPECT_EQ(Platform::makeFullPath("/", buffer, 1), nullptr);
      EXPECT_STREQ(buffer, "");
      EXPECT_EQ(Platform::makeFullPath("/", buffer, 2), buffer);
      EXPECT_STREQ(buffer, "/");

      // A path whose text is longer than the buffer is fine when what it names fits.
      EXPECT_EQ(Platform::makeFullPath("aaaaaaaaaaaa/../x", buffer, sizeof(buffer), "/g"), buffer);
      EXPECT_STREQ(buffer, "/g/x");
   }
}
