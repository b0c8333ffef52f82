/*
 * Checks what a fresh simulation start leaves in place: the root group's id, name and size.
 */
#include "simTestFixture.h"

#include "sim/simGroup.h"

TEST_F(SimTest, StartUpCreatesTheRootAndItsNamedSetsAndGroups)
{
   SimGroup* root = Sim::getRootGroup();
   ASSERT_NE(root, nullptr);
   EXPECT_EQ(root->getId(), 0xFFFFFFFFu);
   EXPECT_EQ(Sim::findObject("RootGroup"), root);
   EXPECT_EQ(root->size(), 15u);
}
