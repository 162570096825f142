CREATE TABLE IF NOT EXISTS never_loaded (id INT);
