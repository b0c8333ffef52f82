// Material lists read from their two stored forms and loaded by name, and the material property
// map's entries.
#include "textureFolder.h"

#include "dgl/materialList.h"
#include "dgl/materialPropertyMap.h"

namespace
{
   class Materials : public TextureFolder
   {
   protected:
      // Builds the counted form: a byte 1, the count in four bytes, then each name behind a length
      // byte, so a name may have at most 255 characters. The count is passed apart from the names
      // so that the two can disagree.
      static std::string counted(S32 count, const std::vector<std::string>& names)
      {
         std::string bytes(1, '\x01');
         for (int i = 0; i < 4; i++)
         {
            // Low byte first: 2 becomes 02 00 00 00, and -1 becomes four bytes of 0xFF.
            bytes += char(U32(count) >> (8 * i));
         }
         for (const std::string& name : names)
         {
            bytes += char(name.size());
            bytes += name;
         }
         return bytes;
      }

      static std::vector<std::string> names(const MaterialList& list)
      {
         std::vector<std::string> result;
         for (U32 i = 0; i < list.size(); i++)
         {
            result.push_back(list.getMaterialName(i));
         }
         return result;
      }
   };

   TEST_F(Materials, ListsKeepOnlyTheFilePartOfEachName)
   {
      MaterialList list;
      // Both kinds of slash end a folder, and the extension is kept.
      MemoryStream countedForm(counted(2, {"textures/wood.png", "a\\b\\stone"}));
      ASSERT_TRUE(list.read(countedForm));
      EXPECT_EQ(names(list), (std::vector<std::string>{"wood.png", "stone"}));

      // Text without the leading byte 1 is read as lines. The carriage return is dropped, and the
      // empty line ends the list, so "ignored" is never reached. The names of the read before are
      // gone.
      MemoryStream lineForm("dir/grass\r\nsky\n\nignored\n");
      ASSERT_TRUE(list.read(lineForm));
      EXPECT_EQ(names(list), (std::vector<std::string>{"grass", "sky"}));

      // The last line counts even without a line end.
      MemoryStream unended("one\ntwo");
      ASSERT_TRUE(list.read(unended));
      EXPECT_EQ(names(list), (std::vector<std::string>{"one", "two"}));

      MaterialList copy(list);
      EXPECT_EQ(names(copy), names(list));
   }

   TEST_F(Materials, BadCountedListsFailTheRead)
   {
      const std::vector<std::string> cases = {
         counted(1, {""}),           // an empty name
         counted(3, {"a", "b"}),     // more names than the data holds
         counted(-1, {}),            // a negative count
         counted(0x7FFFFFFF, {"a"}), // a count far beyond the data
         std::string("\x01\x02", 2), // a count cut short
      };
      for (const std::string& bytes : cases)
      {
         // A new list for each case, so that no names from an earlier read can play a part.
         MaterialList list;
         MemoryStream stream(bytes);
         EXPECT_FALSE(list.read(stream)) << ::testing::PrintToString(bytes);
      }
   }

   TEST_F(Materials, LoadingFailsWhenANamedTextureIsMissing)
   {
      writePng("shapes/wood.png", 4, 4);
      mount();
      MaterialList list;
      // The name has no extension; the load still finds wood.png in the folder.
      list.push_back("wood");
      // An empty name does not make the load fail, unlike the name of a texture that cannot be
      // found.
      list.push_back("");
      EXPECT_TRUE(list.load(full("shapes").c_str()));
      EXPECT_TRUE(bool(list.getMaterial(0)));
      list.push_back("missing");
      EXPECT_FALSE(list.load(full("shapes").c_str()));
   }

   TEST_F(Materials, MappingsSetSoundsColoursAndTexturesAndOverwriteByNameIgnoringCase)
   {
      MaterialPropertyMap map;
      // The first string of a mapping is the material's name, the others are its properties.
      const char* sand[] = {"sand", "sound: 2", "color: 0.5 0.4 0.3 1.0 0.0", "detail:\t sandDetail",
                            "environment: sky 0.25"};
      EXPECT_TRUE(map.addMapping(5, sand));
      const MaterialPropertyMap::MapEntry* entry = map.getMapEntry("sand");
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->sound, 2);
      // The five numbers are one red, green and blue for both puff colours, then an alpha for
      // each: 1.0 for the first, 0.0 for the second.
      EXPECT_EQ(entry->puffColor[0], ColorF(0.5f, 0.4f, 0.3f, 1.0f));
      EXPECT_EQ(entry->puffColor[1], ColorF(0.5f, 0.4f, 0.3f, 0.0f));
      EXPECT_STREQ(entry->detailTextureName, "sandDetail");
      EXPECT_STREQ(entry->environmentMapName, "sky");
      EXPECT_FLOAT_EQ(entry->environmentReflectance, 0.25f);

      const char* again[] = {"SAND", "environment: water"};
      EXPECT_TRUE(map.addMapping(2, again));
      // The entry is changed in place, so the pointer taken before shows the new values: the
      // detail name is cleared and the reflectance back at 0, while the sound is still 2.
      EXPECT_EQ(map.getMapEntry("Sand"), entry) << "the same entry, reused";
      EXPECT_EQ(entry->detailTextureName, nullptr);
      EXPECT_STREQ(entry->environmentMapName, "water");
      EXPECT_FLOAT_EQ(entry->environmentReflectance, 0.0f) << "no blank, no reflectance";
      EXPECT_EQ(entry->sound, 2) << "what the new mapping leaves out stays";

      const char* fresh[] = {"mud"};
      EXPECT_TRUE(map.addMapping(1, fresh));
      // A mapping with a name alone shows the defaults: sound -1 and opaque black.
      EXPECT_EQ(map.getMapEntry("mud")->sound, -1);
      EXPECT_EQ(map.getMapEntry("mud")->puffColor[0], ColorF(0.0f, 0.0f, 0.0f, 1.0f));
   }
}
