# The voice scribe: its backend client and channel, and its sheet.
list(APPEND APP_SOURCES
    clinical/voice_assistant_client.h clinical/voice_assistant_client.cpp
    clinical/voice_scribe_sections.h clinical/voice_scribe_sections.cpp
    clinical/voice_scribe_controller.h clinical/voice_scribe_controller.cpp
)
list(APPEND APP_QML
    clinical/VoiceScribeScreen.qml
)
