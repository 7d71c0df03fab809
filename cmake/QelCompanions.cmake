# The suite's companion files, built into the program's folder beside QelExplorer.exe:
# the About program, the shell-verb installer, the keyboard-hook library and the help file.
# Included from src/CMakeLists.txt for the Windows build.

# Their resource scripts share the program's icon and version resource.
set(QEL_RESOURCE_INCLUDES ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/src)

# Quandri.exe: adds or removes the shell's "Open in Qel Explorer" verb.
add_executable(Quandri WIN32 app/VerbInstaller.cpp ${PROJECT_SOURCE_DIR}/resources/Quandri.rc)
target_include_directories(Quandri PRIVATE ${QEL_RESOURCE_INCLUDES})
target_link_libraries(Quandri PRIVATE qel_win)
if(MINGW)
  target_link_options(Quandri PRIVATE -municode)
endif()
target_compile_options(Quandri PRIVATE ${QEL_WARNINGS})

# Morvane.exe: the About box, started by the program's About command with "/about".
add_executable(Morvane WIN32 app/AboutProgram.cpp ${PROJECT_SOURCE_DIR}/resources/Morvane.rc)
target_include_directories(Morvane PRIVATE ${QEL_RESOURCE_INCLUDES})
target_link_libraries(Morvane PRIVATE qel_win)
if(MINGW)
  target_link_options(Morvane PRIVATE -municode)
endif()
target_compile_options(Morvane PRIVATE ${QEL_WARNINGS})

# Orlimb.dll: the keyboard hook the main window starts on 64-bit Windows (Win+E).
add_library(Orlimb SHARED app/KeyboardHook.cpp ${PROJECT_SOURCE_DIR}/resources/Orlimb.rc)
set_target_properties(Orlimb PROPERTIES PREFIX "" OUTPUT_NAME Orlimb)
target_include_directories(Orlimb PRIVATE ${QEL_RESOURCE_INCLUDES})
target_link_libraries(Orlimb PRIVATE qel_core user32 kernel32)
target_compile_options(Orlimb PRIVATE ${QEL_WARNINGS})
# The exports keep their plain names (no "@0" of the 32-bit calling convention).
if(MINGW)
  target_link_options(Orlimb PRIVATE -Wl,--kill-at)
endif()

# Vantrel.chm: the help file, compiled from docs/help by chmcmd (Debian's fp-utils).
find_program(QEL_CHMCMD chmcmd)
if(NOT QEL_CHMCMD)
  message(FATAL_ERROR "chmcmd not found: it compiles the help file (scripts/install-deps.sh installs fp-utils)")
endif()
file(GLOB QEL_HELP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*)
set(QEL_HELP_STAGE ${CMAKE_BINARY_DIR}/help)
add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Vantrel.chm
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QEL_HELP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/help ${QEL_HELP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E chdir ${QEL_HELP_STAGE} ${QEL_CHMCMD} Vantrel.hhp > ${CMAKE_BINARY_DIR}/chmcmd.log
  COMMAND ${CMAKE_COMMAND} -E copy ${QEL_HELP_STAGE}/Vantrel.chm ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Vantrel.chm
  DEPENDS ${QEL_HELP_SOURCES}
  COMMENT "Compiling the help file")
add_custom_target(Vantrel ALL DEPENDS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Vantrel.chm)
