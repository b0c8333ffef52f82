/*
 * Checks the record a resource manager keeps of names it was asked for but does not know. Logging
 * must be on before the lookups; find, load and openStream then add to the record, and fetching
 * the list empties it.
 */
#include "support/resourceFolder.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <string>
#include <vector>

namespace
{
   using MissingFiles = ResourceFolder;

   // The caller owns the names in the list as heap copies, so each one is copied and then freed,
   // and clearing the vector leaves no freed pointer behind.
   std::vector<std::string> takeNames(Vector<char*>& names)
   {
      std::vector<std::string> result;
      for (char* name : names)
      {
         result.push_back(name);
         memFree(name);
      }
      names.clear();
      return result;
   }

   TEST_F(MissingFiles, RecordedOnlyWhileLogging)
   {
      Vector<char*> names;
      manager().find("game/a.png");
      EXPECT_FALSE(manager().getMissingFileList(names));

      manager().setMissingFileLogging(true);
      manager().find("game/a.png");
      manager().load("game/b.png");
      manager().openStream("c.png");
      ASSERT_TRUE(manager().getMissingFileList(names));
      EXPECT_EQ(takeNames(names), (std::vector<std::string>{"game/a.png", "game/b.png", "c.png"}));
      EXPECT_FALSE(manager().getMissingFileList(names)) << "the record is emptied";
   }

   TEST_F(MissingFiles, NamesAlreadyHeldAreNotRepeated)
   {
      manager().setMissingFileLogging(true);
      manager().find("game/a.png");
      manager().find("game/A.PNG");
      Vector<char*> names;
      // Names are compared without regard to case, so both lookups match this entry. It is a heap
      // copy because takeNames frees what it finds.
      names.push_back(strDuplicate("GAME/a.png"));
      ASSERT_TRUE(manager().getMissingFileList(names));
      EXPECT_EQ(takeNames(names), (std::vector<std::string>{"GAME/a.png"}));
   }

   TEST_F(MissingFiles, SwitchingOffOrClearingForgetsThem)
   {
      Vector<char*> names;
      manager().setMissingFileLogging(true);
      manager().find("game/a.png");
      // Switching off also drops what was recorded so far.
      manager().setMissingFileLogging(false);
      EXPECT_FALSE(manager().getMissingFileList(names));

      manager().setMissingFileLogging(true);
      manager().find("game/a.png");
      manager().clearMissingFileList();
      EXPECT_FALSE(manager().getMissingFileList(names));
   }

   TEST_F(MissingFiles, KnownFilesAreNotRecorded)
   {
      writeFile("game/here.png", "x");
      mount("game");
      manager().setMissingFileLogging(true);
      EXPECT_NE(manager().find("game/here.png"), nullptr);
      Vector<char*> names;
      EXPECT_FALSE(manager().getMissingFileList(names));
   }
}
