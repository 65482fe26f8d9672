# The engine's sources, relative to this folder: built here into
# ombrastro_game, and by the fuzz target with clang's instrumentation.
set(OMBRASTRO_GAME_SOURCES
    game.cpp game.h
    wordlist.cpp wordlist.h
    randomsource.cpp randomsource.h
    gallowsstages.h
    companionword.cpp companionword.h
    spokentexts.cpp spokentexts.h
)
