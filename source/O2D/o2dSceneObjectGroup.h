#pragma once
// A set of scene objects that also forms a tree inside one scene graph: an object or group
// belongs to at most one group, groups nest without cycles, and a group joins or leaves a scene
// with all its members. Moving an object into a group of its own scene keeps it in the scene.

#include "O2D/o2dSceneObjectSet.h"
#include "sim/simObjectPtr.h"

class o2dSceneGraph;

class o2dSceneObjectGroup : public o2dSceneObjectSet
{
   typedef o2dSceneObjectSet Parent;

public:
   ConsoleClass(o2dSceneObjectGroup);

   o2dSceneObjectGroup();

   bool onAdd() override;
   void onRemove() override;
   // Numbers the objects without a "mountID" by their place in the group (from 1), so that the
   // mounts between them are saved too; the numbers stay.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   // Takes a scene object or group from wherever it was (another group, or the top level of its
   // scene) and, when this group is in another scene, brings it into that scene.
   void addObject(SimObject* object) override;
   // The object stays in its scene.
   void removeObject(SimObject* object) override;

   // Whether the object is a member of this group or, at any depth, of its member groups.
   bool isMemberRecursive(const SimObject* object) const;

   o2dSceneGraph* getSceneGraph() const;
   void setSceneGraph(o2dSceneGraph* graph);
   o2dSceneObjectGroup* getParentGroup() const { return mParentGroup; }

   // The group of a scene object or group, null for none or for any other object.
   static o2dSceneObjectGroup* getGroupOf(SimObject* object);
   // The scene of a scene object or group.
   static o2dSceneGraph* getSceneGraphOf(SimObject* object);

private:
   static void setGroupOf(SimObject* object, o2dSceneObjectGroup* group);

   SimObjectPtr<o2dSceneGraph> mSceneGraph;
   SimObjectPtr<o2dSceneObjectGroup> mParentGroup;
};
