list(APPEND APP_SOURCES
    net/session_token_holder.h
    net/box_store.h net/box_store.cpp
)
