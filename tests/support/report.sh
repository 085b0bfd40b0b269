# Reading a run report (the JSON that --report writes) in the e2e scripts, with jq: the values
# come from the parsed document, whatever its layout. Source this file.
# report_section FILE SECTION: the top-level section as JSON; nothing when it is absent.
report_section() {
  jq -c --arg s "$2" '.[$s] | select(. != null)' "$1"
}
# report_value FILE SECTION KEY: the value (strings without quotes, true/false, numbers); nothing
# when the section or the key is absent.
report_value() {
  jq -r --arg s "$2" --arg k "$3" '.[$s][$k]? | select(. != null)' "$1"
}
# report_query FILE FILTER: any jq filter over the report, raw output.
report_query() {
  jq -r "$2" "$1"
}
