# Windowed showroom with scripted clicks on named widgets (included from this folder's list).
add_executable(showroom_click_check showroom_click_check.cpp)
target_link_libraries(showroom_click_check PRIVATE nlohmann_json::nlohmann_json ih_test_picture)
ih_warnings(showroom_click_check)
add_test(NAME e2e_showroom_click
         COMMAND showroom_click_check $<TARGET_FILE:ironhaul> ${CMAKE_CURRENT_SOURCE_DIR}/showroom_click.json
                 ${CMAKE_CURRENT_BINARY_DIR}
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_showroom_click PROPERTIES SKIP_RETURN_CODE 77 LABELS "e2e;windowed" RESOURCE_LOCK display TIMEOUT 180)
