SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Consolidation: the balances of a group's company databases, mapped to the
-- standard chart and rolled up by its levels.
--
-- A company account maps to the standard account with the same code and
-- name, else to the standard account of its "MappingPerkiraan" row
-- (SubGroups the standard code, NilaiChar the company's code); an account
-- without either takes the mapping of its nearest parent (the mapping form
-- maps main accounts), and one whose parents have none is left out.
-- Balance accounts (codes below "4") count their balance at the last date
-- (opening balance plus the year's validated journals), profit-and-loss
-- accounts their movement from the first date. Only accounts without
-- children are read; every account of the standard chart is the sum of the
-- standard accounts below it, a class heading (level 0) of its class.
--
-- What stops a run before anything is written, each with a message naming
-- it: a group without companies, a company database the server does not
-- have (the names are the owner's text: they are compared with the
-- server's list and quoted as identifiers before any statement uses them),
-- a mapping to a code the standard chart of the year lacks, and a period
-- that ends before it starts.
--
-- A company database of the group list is read only when a company row of
-- the shared database (tm_cabang.DatabaseName) names it: the routine runs as
-- the definer, which may read every branch of the server, so a name in the
-- list that is no branch of this group stops the run before anything is
-- read or written. The shared database is the one the loader was given
-- (cfg_DatabaseTerpasang, which the loader writes here as in the branch).
--
-- The result goes into the target database: mperkiraan_konsolidasi (the
-- rows of the last date's year), neracaawal of the profit-and-loss accounts
-- (saldo1 for a date, saldo_hariini for a period) and, for a date,
-- saldoperkiraan of its own profit-and-loss accounts, which the consolidated
-- profit and loss statement reads. A branch makes the three its session's
-- own work tables before it calls the worker (lap_Konsolidasi), so a run
-- writes none of its shared rows and runs on a read-only server too.

DELIMITER $$

CREATE OR REPLACE PROCEDURE kns_Konsolidasi(pGrup VARCHAR(50), pTgl1 DATE, pTgl2 DATE, pDbTujuan VARCHAR(64),
                                            pPeriode INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vY INT DEFAULT YEAR(pTgl2);
  DECLARE vDb VARCHAR(64);
  DECLARE vQ VARCHAR(140);
  DECLARE vT VARCHAR(140) DEFAULT CONCAT('`', REPLACE(IFNULL(pDbTujuan, DATABASE()), '`', '``'), '`');
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vPesan VARCHAR(250);
  DECLARE cDb CURSOR FOR SELECT DatabaseName FROM tm_grup_konsolidasi WHERE Grup = pGrup ORDER BY DatabaseName;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF pTgl1 IS NULL OR pTgl2 IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal konsolidasi tidak sah';
  END IF;
  IF pTgl1 > pTgl2 THEN
    SET vPesan = CONCAT('Periode konsolidasi terbalik: ', DATE_FORMAT(pTgl1, '%d-%m-%Y'), ' s/d ',
                        DATE_FORMAT(pTgl2, '%d-%m-%Y'), ' ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tm_grup_konsolidasi WHERE Grup = pGrup) THEN
    SET vPesan = LEFT(CONCAT('Grup konsolidasi ', IFNULL(pGrup, ''), ' belum mempunyai database anggota ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  -- A name the server does not have (a typing error, a dropped database, a
  -- text that is no name at all) is never put into a statement.
  SELECT MIN(g.DatabaseName) INTO vDb FROM tm_grup_konsolidasi g
   WHERE g.Grup = pGrup
     AND NOT EXISTS (SELECT 1 FROM information_schema.SCHEMATA s WHERE s.SCHEMA_NAME = g.DatabaseName);
  IF vDb IS NOT NULL THEN
    SET vPesan = LEFT(CONCAT('Database ', vDb, ' di grup konsolidasi ', pGrup, ' tidak ada di server ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  SET vSelesai = 0;

  -- Every company of the group first, so that a name no company row gives
  -- stops the run before anything is read or written.
  SET @kns_grup = pGrup;
  SET @kns_sql = CONCAT('SELECT MIN(g.DatabaseName) INTO @kns_asing FROM tm_grup_konsolidasi g WHERE g.Grup = ?',
                        ' AND NOT EXISTS (SELECT 1 FROM `', REPLACE(cfg_DatabaseTerpasang('shared'), '`', '``'),
                        '`.tm_cabang c WHERE c.DatabaseName = g.DatabaseName)');
  PREPARE kns_stmt FROM @kns_sql;
  EXECUTE kns_stmt USING @kns_grup;
  DEALLOCATE PREPARE kns_stmt;
  IF @kns_asing IS NOT NULL THEN
    SET vPesan = LEFT(CONCAT('Database ', @kns_asing, ' di grup konsolidasi ', pGrup,
                             ' bukan database cabang yang terdaftar di tm_cabang ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_kns (
    Kode_perk VARCHAR(10)   NOT NULL,
    Nilai     DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=InnoDB;
  DELETE FROM tmp_kns;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_kns_peta (
    Kode_perk VARCHAR(10) NOT NULL,
    Std       VARCHAR(10) NOT NULL,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=InnoDB;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_kns_daun (
    Kode_perk VARCHAR(10) NOT NULL,
    Std       VARCHAR(10) NOT NULL,
    Neraca    TINYINT     NOT NULL,
    Awal      DOUBLE      NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=InnoDB;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_kns_gerak (
    Kode_perk VARCHAR(10)   NOT NULL,
    Neraca    DECIMAL(30,4) NOT NULL DEFAULT 0,
    LabaRugi  DECIMAL(30,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=InnoDB;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_kns_std (
    Kode_perk VARCHAR(10)   NOT NULL,
    Nilai     DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=InnoDB;
  SET @kns_awal = MAKEDATE(vY, 1);
  SET @kns_t1 = pTgl1;
  SET @kns_t2 = pTgl2;
  SET @kns_y = vY;

  OPEN cDb;
  baca: LOOP
    FETCH cDb INTO vDb;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    SET vQ = CONCAT('`', REPLACE(vDb, '`', '``'), '`');
    -- the company's accounts that map: to themselves, else by their row
    DELETE FROM tmp_kns_peta;
    SET @kns_sql = CONCAT(
      'INSERT INTO tmp_kns_peta (Kode_perk, Std) SELECT p.Kode_perk, COALESCE(s.Kode_perk, mp.Std)',
      ' FROM ', vQ, '.mperkiraan p',
      ' LEFT JOIN mperkiraan s ON s.Tahun = ? AND s.Kode_perk = p.Kode_perk AND s.Nama_perk = p.Nama_perk',
      ' LEFT JOIN (SELECT CONVERT(NilaiChar USING utf8mb4) AS Kode, MIN(NULLIF(TRIM(SubGroups), '''')) AS Std',
      '   FROM ', vQ, '.tm_setupall WHERE Groups = ''MappingPerkiraan'' GROUP BY CONVERT(NilaiChar USING utf8mb4)) mp',
      '   ON mp.Kode = p.Kode_perk',
      ' WHERE p.Tahun = ? AND COALESCE(s.Kode_perk, mp.Std) IS NOT NULL');
    PREPARE kns_stmt FROM @kns_sql;
    EXECUTE kns_stmt USING @kns_y, @kns_y;
    DEALLOCATE PREPARE kns_stmt;
    SET @kns_salah = NULL;
    SELECT MIN(CONCAT(t.Kode_perk, ' ke ', t.Std)) INTO @kns_salah FROM tmp_kns_peta t
     WHERE NOT EXISTS (SELECT 1 FROM mperkiraan s WHERE s.Tahun = vY AND s.Kode_perk = t.Std);
    IF @kns_salah IS NOT NULL THEN
      SET vPesan = LEFT(CONCAT('Pemetaan perkiraan ', @kns_salah, ' di database ', vDb,
                               ' menunjuk perkiraan standar yang tidak ada di tahun ', vY, ' ..!'), 250);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
    END IF;
    -- The company's accounts without sub-accounts (an account whose next
    -- code in order does not begin with its own code), each with the
    -- mapping of itself or of its nearest parent: the longest code of
    -- tmp_kns_peta that begins it, looked up by key for each of its
    -- lengths. A balance account brings its opening balance, debit-positive.
    DELETE FROM tmp_kns_daun;
    SET @kns_sql = CONCAT(
      'INSERT INTO tmp_kns_daun (Kode_perk, Std, Neraca, Awal)',
      ' SELECT z.Kode_perk, z.Std, z.Neraca, z.Awal FROM (',
      '  SELECT STRAIGHT_JOIN p.Kode_perk, t.Std, p.Neraca, p.Awal,',
      '   ROW_NUMBER() OVER (PARTITION BY p.Kode_perk ORDER BY n.seq DESC) AS Urut',
      '  FROM (SELECT Kode_perk, IF(LEFT(Kode_perk, 1) < ''4'', 1, 0) AS Neraca,',
      '          IF(DK = ''K'', -1, 1) * IFNULL(Saldo_awal, 0) AS Awal,',
      '          IFNULL(LEFT(LEAD(Kode_perk) OVER (ORDER BY Kode_perk), CHAR_LENGTH(Kode_perk)) = Kode_perk, 0) AS Induk',
      '        FROM ', vQ, '.mperkiraan WHERE Tahun = ?) p',
      '  JOIN seq_1_to_10 n ON n.seq <= CHAR_LENGTH(p.Kode_perk)',
      '  JOIN tmp_kns_peta t ON t.Kode_perk = LEFT(p.Kode_perk, n.seq)',
      '  WHERE p.Induk = 0) z WHERE z.Urut = 1');
    PREPARE kns_stmt FROM @kns_sql;
    EXECUTE kns_stmt USING @kns_y;
    DEALLOCATE PREPARE kns_stmt;
    -- The company's movements per account, its lines read once in date
    -- order (a line carries its validated header's date, which the header's
    -- date index confirms beside it): from the first of the year for the
    -- balance accounts, from the first date for profit and loss.
    DELETE FROM tmp_kns_gerak;
    SET @kns_sql = CONCAT(
      'INSERT INTO tmp_kns_gerak (Kode_perk, Neraca, LabaRugi)',
      ' SELECT STRAIGHT_JOIN d.Kode_perk, SUM(IF(d.Tanggal >= ?, d.Debet - d.Kredit, 0)),',
      '  SUM(IF(d.Tanggal >= ?, d.Debet - d.Kredit, 0))',
      ' FROM ', vQ, '.tjurnal_d d FORCE INDEX (ix_tjurnal_d_tanggal)',
      ' JOIN ', vQ, '.tjurnal_m m FORCE INDEX (ix_tjurnal_m_tanggal) ON m.Tanggal = d.Tanggal',
      '  AND m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal',
      ' WHERE d.Tanggal >= LEAST(?, ?) AND d.Tanggal <= ? GROUP BY d.Kode_perk');
    PREPARE kns_stmt FROM @kns_sql;
    EXECUTE kns_stmt USING @kns_awal, @kns_t1, @kns_awal, @kns_t1, @kns_t2;
    DEALLOCATE PREPARE kns_stmt;
    -- debit-positive amounts per standard account
    INSERT INTO tmp_kns (Kode_perk, Nilai)
    SELECT l.Std, SUM(IF(l.Neraca = 1, l.Awal + IFNULL(g.Neraca, 0), IFNULL(g.LabaRugi, 0)))
      FROM tmp_kns_daun l LEFT JOIN tmp_kns_gerak g ON g.Kode_perk = l.Kode_perk
     GROUP BY l.Std
    ON DUPLICATE KEY UPDATE tmp_kns.Nilai = tmp_kns.Nilai + VALUES(Nilai);
  END LOOP;
  CLOSE cDb;

  SET @kns_sql = CONCAT('DELETE FROM ', vT, '.mperkiraan_konsolidasi WHERE Tahun = ?');
  PREPARE kns_stmt FROM @kns_sql;
  EXECUTE kns_stmt USING @kns_y;
  DEALLOCATE PREPARE kns_stmt;
  -- Every standard account is the sum of the standard accounts its code
  -- begins (each looked up by key for each of their lengths), a class
  -- heading (level 0) of its class (the class sums taken first). The joins
  -- keep their written order: a session's work tables can carry the
  -- statistics of an empty table, and the other orders compare every pair.
  DELETE FROM tmp_kns_std;
  INSERT INTO tmp_kns_std (Kode_perk, Nilai)
  SELECT STRAIGHT_JOIN s.Kode_perk, SUM(k.Nilai)
    FROM tmp_kns k JOIN seq_1_to_10 n ON n.seq <= CHAR_LENGTH(k.Kode_perk)
    JOIN mperkiraan s ON s.Tahun = vY AND s.Kode_perk = LEFT(k.Kode_perk, n.seq)
   WHERE NOT (s.Neraca <=> 0)
   GROUP BY s.Kode_perk;
  INSERT INTO tmp_kns_std (Kode_perk, Nilai)
  SELECT s.Kode_perk, k.Nilai
    FROM mperkiraan s
    JOIN (SELECT LEFT(Kode_perk, 1) AS Kelas, SUM(Nilai) AS Nilai FROM tmp_kns GROUP BY LEFT(Kode_perk, 1)) k
      ON k.Kelas = LEFT(s.Kode_perk, 1)
   WHERE s.Tahun = vY AND s.Neraca = 0;
  SET @kns_sql = CONCAT('INSERT INTO ', vT, '.mperkiraan_konsolidasi (Tahun, Kode_perk, Nama_perk, Neraca, Sub, DK, Saldo)',
    ' SELECT s.Tahun, s.Kode_perk, s.Nama_perk, s.Neraca, s.Sub, s.DK,',
    '  IF(s.DK = ''K'', -1, 1) * IFNULL(k.Nilai, 0)',
    ' FROM mperkiraan s LEFT JOIN tmp_kns_std k ON k.Kode_perk = s.Kode_perk WHERE s.Tahun = ?');
  PREPARE kns_stmt FROM @kns_sql;
  EXECUTE kns_stmt USING @kns_y;
  DEALLOCATE PREPARE kns_stmt;

  SET @kns_sql = CONCAT('INSERT INTO ', vT, '.neracaawal (kode_perk, neraca, ', IF(pPeriode = 1, 'saldo_hariini', 'saldo1'), ')',
    ' SELECT Kode_perk, Neraca, Saldo FROM ', vT, '.mperkiraan_konsolidasi',
    ' WHERE Tahun = ? AND LEFT(Kode_perk, 1) IN (''4'', ''5'', ''6'')',
    ' ON DUPLICATE KEY UPDATE ', IF(pPeriode = 1, 'saldo_hariini', 'saldo1'), ' = VALUES(',
    IF(pPeriode = 1, 'saldo_hariini', 'saldo1'), ')');
  PREPARE kns_stmt FROM @kns_sql;
  EXECUTE kns_stmt USING @kns_y;
  DEALLOCATE PREPARE kns_stmt;
  IF pPeriode = 0 THEN
    SET @kns_sql = CONCAT('INSERT INTO ', vT, '.saldoperkiraan (kode_perk, saldo)',
      ' SELECT m.Kode_perk, k.Saldo FROM ', vT, '.mperkiraan m JOIN ', vT, '.mperkiraan_konsolidasi k',
      ' ON k.Tahun = m.Tahun AND k.Kode_perk = m.Kode_perk',
      ' WHERE m.Tahun = ? AND LEFT(m.Kode_perk, 1) IN (''4'', ''5'', ''6'')',
      ' ON DUPLICATE KEY UPDATE saldo = VALUES(saldo)');
    PREPARE kns_stmt FROM @kns_sql;
    EXECUTE kns_stmt USING @kns_y;
    DEALLOCATE PREPARE kns_stmt;
  END IF;
END$$

-- A date argument as the windows send it.
CREATE OR REPLACE FUNCTION kns_Tanggal(pTeks VARCHAR(40)) RETURNS DATE
DETERMINISTIC NO SQL
BEGIN
  DECLARE vTeks VARCHAR(40) DEFAULT TRIM(IFNULL(pTeks, ''));
  IF vTeks NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}' OR LEFT(vTeks, 10) = '0000-00-00' THEN
    RETURN NULL;
  END IF;
  RETURN CAST(LEFT(vTeks, 10) AS DATE);
END$$

-- The group routines called in this database write into this database.

CREATE OR REPLACE PROCEDURE ProsesNeracaAll(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('All', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('All', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllTanpaDrevanholt(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('AllTanpaDrevanholt', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllPeriodeTanpaDrevanholt(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('AllTanpaDrevanholt', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvoseta(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Larvoseta', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Larvoseta', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaTanpaDrevanholt(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('LarvosetaTanpaDrevanholt', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaPeriodeTanpaDrevanholt(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('LarvosetaTanpaDrevanholt', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaVentok(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Ventok', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaVentokPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Ventok', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaOrvado(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Orvado', MAKEDATE(YEAR(kns_Tanggal(pTanggal)), 1), kns_Tanggal(pTanggal), DATABASE(), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaOrvadoPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL kns_Konsolidasi('Orvado', kns_Tanggal(pAwal), kns_Tanggal(pAkhir), DATABASE(), 1);
END$$

DELIMITER ;
