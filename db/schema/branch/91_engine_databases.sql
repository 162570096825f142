SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- The names of the other databases this branch works with, by role
-- ("shared": the group's shared database, dbmutasicabang unless the
-- installation chose another). The loader writes them (db/data); routines
-- that must reach such a database read its name here, since a routine is
-- created without it and a view naming it would tie the branch's backup
-- to that database.
CREATE TABLE IF NOT EXISTS tb_basisdata (
  Peran         VARCHAR(20) NOT NULL,
  NamaDatabase  VARCHAR(64) NOT NULL,
  PRIMARY KEY (Peran)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
