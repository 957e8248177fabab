# The voice scribe: its backend client and channel, and its sheet.
list(APPEND APP_SOURCES
    clinical/scribe/voice_assistant_client.h clinical/scribe/voice_assistant_client.cpp
    clinical/scribe/voice_scribe_controller.h clinical/scribe/voice_scribe_controller.cpp
    clinical/scribe/voice_scribe_sections.h clinical/scribe/voice_scribe_sections.cpp
)
list(APPEND APP_QML
    clinical/scribe/VoiceScribeScreen.qml
)
