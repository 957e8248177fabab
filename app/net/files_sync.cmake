list(APPEND APP_SOURCES
    net/sync_task.h net/sync_task.cpp
    net/sync_queue_manager.h net/sync_queue_manager.cpp
)
