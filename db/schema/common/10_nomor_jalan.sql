SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Databases made before: tb_nomor was Aria, one row per series holding its
-- last number (a cluster neither copies such rows nor commits them beside
-- InnoDB rows). That row becomes the series' one drawn number, so every
-- series continues where it stood.
DELIMITER $$
BEGIN NOT ATOMIC
  IF EXISTS (SELECT 1 FROM information_schema.TABLES
              WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tb_nomor' AND ENGINE <> 'InnoDB') THEN
    ALTER TABLE tb_nomor ENGINE=InnoDB, DROP PRIMARY KEY, ADD PRIMARY KEY (Seri, Periode, NoTerakhir);
  END IF;
END$$
DELIMITER ;

-- The next number of each series, counted on this server. MEMORY: taking a
-- number is one statement that neither waits for another desk's open save
-- nor rolls back with its own (two desks never draw the same number, and a
-- number drawn by a save that rolled back is not handed out again), and a
-- cluster commits it beside the save's InnoDB rows. It is neither kept
-- across a restart nor copied to other servers: a series missing here
-- continues after its highest number in tb_nomor (nmr_Siapkan), on this
-- server after a restart as on a replica or cluster node that takes over.
CREATE TABLE IF NOT EXISTS tb_nomor_jalan (
  Seri        VARCHAR(80) NOT NULL,
  Periode     VARCHAR(8)  NOT NULL DEFAULT '',
  NoTerakhir  BIGINT      NOT NULL DEFAULT 0,
  PRIMARY KEY (Seri, Periode)
) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
