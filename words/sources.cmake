# The word sources, relative to this folder: built here into ombrastro_words;
# the fuzz target builds the word-file reader with clang's instrumentation.
set(OMBRASTRO_WORDFILE_SOURCES
    wordfile.cpp wordfile.h
)
set(OMBRASTRO_WORDS_SOURCES
    builtinwords.cpp builtinwords.h
    builtinwordtable.cpp
    ${OMBRASTRO_WORDFILE_SOURCES}
    wordfolders.cpp wordfolders.h
    wordfilemessages.cpp wordfilemessages.h
    keptlist.h
)
