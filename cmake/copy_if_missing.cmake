# cmake -DSOURCE=FILE -DDESTINATION=DIR -P copy_if_missing.cmake
# Puts FILE into DIR unless DIR already holds a file of that name: the game
# folder's score file holds the player's best times, and a build must never
# put the default table back over them.
get_filename_component(name "${SOURCE}" NAME)
if(NOT EXISTS "${DESTINATION}/${name}")
  file(COPY "${SOURCE}" DESTINATION "${DESTINATION}")
endif()
