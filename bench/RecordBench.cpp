// load and save of the record database file
