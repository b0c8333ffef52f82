/*
 * Constructs devices with a zero-filled name and managers in the disabled state.
 */
#include "platform/inputManager.h"

InputDevice::InputDevice() : mName() {}

InputManager::InputManager() : mEnabled(false) {}
