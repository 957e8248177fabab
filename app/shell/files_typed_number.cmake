list(APPEND APP_SOURCES
    shell/typed_number.h shell/typed_number.cpp
)
