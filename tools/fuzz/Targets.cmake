# The fuzz targets: vantorel_fuzz_target(<name> <source> <seed folders...>)
# makes fuzz_<name>; the seed folders are relative to the repository root.
# The caller defines vantorel_fuzz_target (CMakeLists.txt in this folder).

# The collection reader (documents of versions 2, 32 and 50).
vantorel_fuzz_target(collection_reader collection_reader_fuzz.cpp tools/fuzz/seeds_collection)

# The CGATS.17 importer, with -dict=tools/fuzz/cgats17.dict.
vantorel_fuzz_target(cgats17_import cgats17_import_fuzz.cpp tests/data/cgats17)

# The version-3 text importer.
vantorel_fuzz_target(vantorel3_import vantorel3_import_fuzz.cpp tools/fuzz/seeds_v3 tests/data/fuzz)

# The serial instruments' reply parsers.
vantorel_fuzz_target(serial_replies serial_replies_fuzz.cpp tools/fuzz/seeds_serial)

# The import command's recognition and every text importer it reaches, with
# -dict=tools/fuzz/text_import.dict.
vantorel_fuzz_target(text_import text_import_fuzz.cpp
  tests/data/imports tests/data/cgats17 tools/fuzz/seeds_v3 tools/fuzz/seeds_foreign)

# The chart file reading rules shared by every chart reader, and the
# chart-measuring windows' loading and map.
vantorel_fuzz_target(chart_reader chart_reader_fuzz.cpp tools/fuzz/seeds_chart)

# The monitor chart editor's reading of its rows.
vantorel_fuzz_target(monitor_chart monitor_chart_fuzz.cpp tools/fuzz/seeds_chart)

# The importers no recognition reaches: the radiometer text and the
# line-per-value file.
vantorel_fuzz_target(foreign_text foreign_text_fuzz.cpp tools/fuzz/seeds_foreign_text)

# Every clipboard reader.
vantorel_fuzz_target(clipboard clipboard_fuzz.cpp tools/fuzz/seeds_clipboard)

# The difference settings, preferences and window positions files.
vantorel_fuzz_target(settings settings_fuzz.cpp tools/fuzz/seeds_settings)

# Every export of a collection made from the input.
vantorel_fuzz_target(exporters exporters_fuzz.cpp tools/fuzz/seeds_exporters)

# Every text format with an importer, exported and imported again.
vantorel_fuzz_target(round_trip round_trip_fuzz.cpp tools/fuzz/seeds_round_trip)

# The request a later start sends the running application through the socket.
vantorel_fuzz_target(session_request session_request_fuzz.cpp tools/fuzz/seeds_session_request)

# The file URIs of the session bus, and the display a caller's environment names.
vantorel_fuzz_target(file_uri file_uri_fuzz.cpp tools/fuzz/seeds_file_uri)
