# Storage: the box store, start-up storage (cache box and stored token) and
# the links the client hands to the operating system.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    net/session_token_holder.h
    net/box_store.h net/box_store.cpp
    net/box_background_writer.h net/box_background_writer.cpp
    net/startup_storage.h net/startup_storage.cpp
    net/client_links.h net/client_links.cpp
)
