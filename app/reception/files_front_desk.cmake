list(APPEND APP_SOURCES
    reception/reply_lists.h reception/reply_lists.cpp
    reception/front_desk_repository.h reception/front_desk_repository.cpp
    reception/front_desk_state.h reception/front_desk_state.cpp
    reception/front_desk_notifier.h reception/front_desk_notifier.cpp
    reception/registered_patients.h reception/registered_patients.cpp
)
