SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The report work tables are the session's own. The statements and the
-- balance routines fill them for one user's run and read them back; as
-- shared tables two users building at once waited on each other or took
-- each other's rows, and a read-only server (a replica) could build none.
-- The table of the same name in the schema keeps no rows: it gives the
-- columns and keys of every session's copy, which shadows it for the
-- session (a temporary table wins over a table of the same name).

DELIMITER $$

-- The session copy of the work table pNama. pBaru 1: an empty one, made
-- afresh (an InnoDB temporary table that is only emptied keeps its deleted
-- rows); 0: made empty when the session has none yet, else kept with its
-- rows, for a run that adds to what the session's run before left. Its DDL
-- commits nothing: it can run inside the caller's transaction.
CREATE OR REPLACE PROCEDURE lap_TabelKerjaBuat(pNama VARCHAR(64), pBaru INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vNama VARCHAR(64) DEFAULT LOWER(TRIM(IFNULL(pNama, '')));
  DECLARE vPesan VARCHAR(250);
  IF vNama NOT IN ('neracaawal', 'bukubesarawal', 'saldoperkiraan', 'lapneracakomperatif', 'lapbebankomperatif',
                   'lapneracaa', 'lapneracap', 'laprugilaba', 'laprincianneraca', 'laprincianrugilaba',
                   'mperkiraan_konsolidasi') THEN
    SET vPesan = LEFT(CONCAT('Bukan tabel kerja laporan: ', vNama), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  -- the keys of the schema's table, read by its literal name (a look-up
  -- the server answers from that one table)
  SET @lap_kunci = NULL;
  SET @lap_sql = CONCAT(
    'SELECT GROUP_CONCAT(k SEPARATOR '', '') INTO @lap_kunci FROM (SELECT CONCAT(',
    'IF(INDEX_NAME = ''PRIMARY'', ''PRIMARY KEY'', CONCAT(IF(NON_UNIQUE = 0, ''UNIQUE KEY `'', ''KEY `''), ',
    'INDEX_NAME, ''`'')), '' ('', GROUP_CONCAT(CONCAT(''`'', COLUMN_NAME, ''`'') ORDER BY SEQ_IN_INDEX), '')'') AS k ',
    'FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ', QUOTE(DATABASE()), ' AND TABLE_NAME = ', QUOTE(vNama),
    ' GROUP BY INDEX_NAME, NON_UNIQUE) x');
  PREPARE lap_stmt FROM @lap_sql;
  EXECUTE lap_stmt;
  DEALLOCATE PREPARE lap_stmt;
  IF pBaru = 1 THEN
    SET @lap_sql = CONCAT('DROP TEMPORARY TABLE IF EXISTS `', vNama, '`');
    PREPARE lap_stmt FROM @lap_sql;
    EXECUTE lap_stmt;
    DEALLOCATE PREPARE lap_stmt;
  END IF;
  -- IF NOT EXISTS looks at the session's temporary tables only
  SET @lap_sql = CONCAT('CREATE TEMPORARY TABLE IF NOT EXISTS `', vNama, '` ',
                        IF(@lap_kunci IS NULL, '', CONCAT('(', @lap_kunci, ') ')),
                        'ENGINE=InnoDB SELECT * FROM `', vNama, '` WHERE 0');
  PREPARE lap_stmt FROM @lap_sql;
  EXECUTE lap_stmt;
  DEALLOCATE PREPARE lap_stmt;
END$$

-- An empty session copy of the work table pNama, made afresh on each call.
CREATE OR REPLACE PROCEDURE lap_TabelKerja(pNama VARCHAR(64))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_TabelKerjaBuat(pNama, 1);
END$$

DELIMITER ;
