SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The audit log gets a key of its own: a replica or a cluster node applies a
-- row change of a table without a primary key by scanning the table, which
-- for the audit log of a busy branch is a scan per row logged. The key is
-- invisible: the writers insert the six columns without a column list, and
-- "SELECT *" of the log window shows the six columns, as before. A database
-- of an older load gets the key on its next load, its rows numbered.
ALTER TABLE userlog
  ADD COLUMN IF NOT EXISTS idlog BIGINT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE FIRST,
  ADD PRIMARY KEY IF NOT EXISTS (idlog);
