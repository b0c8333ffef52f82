#pragma once
// Stand-ins for the object classes that script creation treats specially and that are built
// later: messages of the dispatcher and components. Until then no object is either.

class SimObject;

// Whether the object is a Message (dynamic_cast<Message*>).
bool isMessageObject(SimObject* object);
// Whether the object is a SimComponent (dynamic_cast<SimComponent*>).
bool isComponentObject(SimObject* object);
// SimComponent::addComponent of parent with component: false when the component refuses.
bool addComponentObject(SimObject* parent, SimObject* component);
