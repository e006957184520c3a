# Reading tables of Ytk::Core::pinyin, generated from the phrase dictionary and the
# Han reading database that the distribution ships (scripts/install-deps.sh installs them).

set(YTK_PINYIN_DICT "/usr/share/rime-data/pinyin_simp.dict.yaml" CACHE FILEPATH
    "Weighted simplified-Chinese phrase dictionary (package rime-data-pinyin-simp)")
if(NOT YTK_UNIHAN_READINGS)
    foreach(candidate
            /usr/share/unicode/Unihan_Readings.txt
            /usr/share/unicode/Unihan_Readings.txt.bz2
            /usr/share/unicode/Unihan.zip)
        if(EXISTS ${candidate})
            set(YTK_UNIHAN_READINGS ${candidate})
            break()
        endif()
    endforeach()
endif()
set(YTK_UNIHAN_READINGS "${YTK_UNIHAN_READINGS}" CACHE FILEPATH
    "Unihan_Readings.txt, plain, .bz2 or inside Unihan.zip (package unicode-data)")

if(NOT EXISTS "${YTK_PINYIN_DICT}")
    message(FATAL_ERROR "Phrase dictionary not found at '${YTK_PINYIN_DICT}': install the package "
        "rime-data-pinyin-simp (scripts/install-deps.sh) or set YTK_PINYIN_DICT.")
endif()
if(NOT YTK_UNIHAN_READINGS OR NOT EXISTS "${YTK_UNIHAN_READINGS}")
    message(FATAL_ERROR "Unihan_Readings not found under /usr/share/unicode: install the package "
        "unicode-data (scripts/install-deps.sh) or set YTK_UNIHAN_READINGS.")
endif()

# The distribution's interpreter, not whatever python3 is first on PATH: the generator
# needs only its standard library.
find_program(YTK_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(YTK_PYTHON3 python3)
if(NOT YTK_PYTHON3)
    message(FATAL_ERROR "python3 is needed to generate the pinyin tables.")
endif()

set(YTK_PINYIN_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen-pinyin-tables.py)
set(YTK_PINYIN_TABLES ${CMAKE_CURRENT_BINARY_DIR}/pinyin/pinyintables.cpp)
add_custom_command(
    OUTPUT ${YTK_PINYIN_TABLES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/pinyin
    COMMAND ${YTK_PYTHON3} ${YTK_PINYIN_GENERATOR} ${YTK_PINYIN_DICT} ${YTK_UNIHAN_READINGS} ${YTK_PINYIN_TABLES}
    DEPENDS ${YTK_PINYIN_GENERATOR} ${YTK_PINYIN_DICT} ${YTK_UNIHAN_READINGS}
    COMMENT "Generating pinyin tables"
    VERBATIM)
target_sources(ytk6core PRIVATE ${YTK_PINYIN_TABLES} ${CMAKE_CURRENT_LIST_DIR}/pinyintables.h)
target_include_directories(ytk6core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
