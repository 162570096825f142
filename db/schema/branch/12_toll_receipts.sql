SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The value (Nilai) of each toll receipt ("Terima Maklon") as the shared
-- database holds it, kept in the branch by the receipt's journal routine
-- (SimpanJurnal_BeliMaklon, in the save's transaction) so that the function
-- GetSisaBeliMaklon can read it: a function cannot reach a database whose
-- name is only known at run time, and a view naming the shared database
-- would tie the branch's backup to it.
CREATE TABLE IF NOT EXISTS tb_nilai_belimaklon (
  NoBeliMaklon VARCHAR(12)   NOT NULL,
  Nilai        DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (NoBeliMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
