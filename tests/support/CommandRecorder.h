// Records the command IDs that reach the application while it lives (the commands a
// control sends when it is clicked), in order.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

#include <vector>

namespace lv::test {

class CommandRecorder {
public:
    CommandRecorder()
    {
        const EventTypeSpec process { kEventClassCommand, kEventCommandProcess };
        InstallApplicationEventHandler(record, 1, &process, this, &m_handler);
    }
    ~CommandRecorder() { RemoveEventHandler(m_handler); }
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    const std::vector<UInt32>& commands() const { return m_commands; }

private:
    static OSStatus record(EventHandlerCallRef, EventRef event, void* self)
    {
        HICommand command {};
        GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
        static_cast<CommandRecorder*>(self)->m_commands.push_back(command.commandID);
        return noErr;
    }

    EventHandlerRef m_handler = nullptr;
    std::vector<UInt32> m_commands;
};

}
