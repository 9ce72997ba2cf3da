# Finds Debian's recastnavigation (headers in recastnavigation/, no CMake config of its own) and
# makes the imported targets RecastNavigation::Recast, ::Detour, ::DetourCrowd and ::DetourTileCache.
include(FindPackageHandleStandardArgs)

find_path(RecastNavigation_INCLUDE_DIR NAMES Recast.h PATH_SUFFIXES recastnavigation)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RecastNavigation_${lib}_LIBRARY NAMES ${lib})
endforeach()

find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)

if(RecastNavigation_FOUND)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    if(RecastNavigation_${lib}_LIBRARY AND NOT TARGET RecastNavigation::${lib})
      add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${lib} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
mark_as_advanced(RecastNavigation_INCLUDE_DIR)
