#pragma once
// The object classes that script creation treats specially: messages of the dispatcher and
// components. The interpreter asks through these so it needs neither class's header.

class SimObject;

// Whether the object is a Message (classCast<Message>).
bool isMessageObject(SimObject* object);
// Whether the object is a SimComponent (classCast<SimComponent>).
bool isComponentObject(SimObject* object);
// SimComponent::addComponent of parent with component: false when the component refuses.
bool addComponentObject(SimObject* parent, SimObject* component);
