SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Statement routines: the amount format of the statements and the two
-- comparative statements the report windows print from their work tables.
--
-- Balances follow the program's rule: an account's balance at a date is its
-- opening balance (Saldo_awal of the year) plus the year's validated
-- journal lines up to that date (debit minus credit, the other way round for
-- a "K" account); an account of a higher level is the sum of the accounts
-- below it without children (codes that start with its code). Unvalidated
-- journals (Tanggal '0000-00-00') never count.

DELIMITER $$

-- An amount in the Indonesian format the program uses everywhere: "." for
-- thousands, "," for decimals, two decimals, a negative in brackets.
-- "1.234.567,89", "(1.234,50)"; NULL reads "0,00".
CREATE OR REPLACE FUNCTION FormatAkuntansi(pNilai DECIMAL(30,6)) RETURNS VARCHAR(60)
DETERMINISTIC NO SQL
BEGIN
  DECLARE vNilai DECIMAL(30,2) DEFAULT ROUND(IFNULL(pNilai, 0), 2);
  IF vNilai < 0 THEN
    RETURN CONCAT('(', FORMAT(-vNilai, 2, 'id_ID'), ')');
  END IF;
  RETURN FORMAT(vNilai, 2, 'id_ID');
END$$

-- A date argument as the windows send it ("yyyy-mm-dd", maybe with a time).
CREATE OR REPLACE FUNCTION lap_Tanggal(pTeks VARCHAR(40)) RETURNS DATE
DETERMINISTIC NO SQL
BEGIN
  DECLARE vTeks VARCHAR(40) DEFAULT TRIM(IFNULL(pTeks, ''));
  DECLARE vPesan VARCHAR(250);
  IF vTeks NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}' OR LEFT(vTeks, 10) = '0000-00-00' THEN
    SET vPesan = LEFT(CONCAT('Tanggal laporan tidak sah: ', vTeks), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  RETURN CAST(LEFT(vTeks, 10) AS DATE);
END$$

-- The months of [pAwal, pAkhir] kept whole in tjurnal_bulan (pDari to
-- pSampai of pAwal's year; none: 1 to 0) and the first day from which its
-- lines are read (pBaris): a range from the first of a month within one year
-- keeps its months before its last, and the last too when it ends on the
-- month's last day; any other range reads all its lines.
CREATE OR REPLACE PROCEDURE lap_BulanUtuh(pAwal DATE, pAkhir DATE, OUT pDari INT, OUT pSampai INT, OUT pBaris DATE)
NOT DETERMINISTIC NO SQL
BEGIN
  SET pDari = 1, pSampai = 0, pBaris = pAwal;
  IF DAYOFMONTH(pAwal) = 1 AND YEAR(pAkhir) = YEAR(pAwal) AND pAwal <= pAkhir THEN
    SET pDari = MONTH(pAwal);
    SET pSampai = MONTH(pAkhir) - IF(pAkhir = LAST_DAY(pAkhir), 0, 1);
    SET pBaris = IF(pAkhir = LAST_DAY(pAkhir), pAkhir + INTERVAL 1 DAY, pAkhir - INTERVAL (DAYOFMONTH(pAkhir) - 1) DAY);
  END IF;
END$$

-- The session's movements per account over two date ranges (debit minus
-- credit of validated journals): tmp_lap_gerak.G1 and G2. A row per account
-- of the chart, in a heap table: every statement of the session empties it
-- again, and an InnoDB temporary table keeps the deleted rows (purge never
-- visits temporary tables). tmp_lap_saldo likewise.
--
-- The whole months of a range that starts on the first of a month come from
-- the kept monthly movements (tjurnal_bulan); only the lines of its last
-- month, up to its end, are read (none when it ends on a month's last day).
-- A range that starts on another day or spans two years reads its lines.
CREATE OR REPLACE PROCEDURE lap_Gerak(pAwal1 DATE, pAkhir1 DATE, pAwal2 DATE, pAkhir2 DATE)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  -- per range: the year and months kept whole, and the first day whose
  -- lines are read
  DECLARE vTahun1 INT DEFAULT YEAR(pAwal1);
  DECLARE vTahun2 INT DEFAULT YEAR(pAwal2);
  DECLARE vDari1, vDari2, vSampai1, vSampai2 INT;
  DECLARE vBaris1, vBaris2 DATE;

  CALL lap_BulanUtuh(pAwal1, pAkhir1, vDari1, vSampai1, vBaris1);
  CALL lap_BulanUtuh(pAwal2, pAkhir2, vDari2, vSampai2, vBaris2);

  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_lap_gerak (
    Kode_perk VARCHAR(10)   NOT NULL,
    G1        DECIMAL(19,4) NOT NULL DEFAULT 0,
    G2        DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=MEMORY;
  DELETE FROM tmp_lap_gerak;
  INSERT INTO tmp_lap_gerak (Kode_perk, G1, G2)
  SELECT x.Kode_perk, SUM(x.G1), SUM(x.G2)
    FROM (SELECT b.Kode_perk,
                 SUM(IF(b.Tahun = vTahun1 AND b.Bulan BETWEEN vDari1 AND vSampai1, b.Debet - b.Kredit, 0)) AS G1,
                 SUM(IF(b.Tahun = vTahun2 AND b.Bulan BETWEEN vDari2 AND vSampai2, b.Debet - b.Kredit, 0)) AS G2
            FROM tjurnal_bulan b
           WHERE (b.Tahun = vTahun1 AND b.Bulan BETWEEN vDari1 AND vSampai1)
              OR (b.Tahun = vTahun2 AND b.Bulan BETWEEN vDari2 AND vSampai2)
           GROUP BY b.Kode_perk
          UNION ALL
          SELECT d.Kode_perk,
                 SUM(IF(m.Tanggal BETWEEN vBaris1 AND pAkhir1, d.Debet - d.Kredit, 0)),
                 SUM(IF(m.Tanggal BETWEEN vBaris2 AND pAkhir2, d.Debet - d.Kredit, 0))
            FROM tjurnal_m m
            JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi
           WHERE m.Tanggal BETWEEN LEAST(vBaris1, vBaris2) AND GREATEST(pAkhir1, pAkhir2)
           GROUP BY d.Kode_perk) x
   GROUP BY x.Kode_perk;
END$$

-- The accounts of a year's chart without children, with their amounts for
-- the two ranges of lap_Gerak in their own sign (tmp_lap_saldo.B, BL);
-- pSaldoAwal 1 adds the opening balance (balances), 0 leaves it (movements).
CREATE OR REPLACE PROCEDURE lap_Saldo(pTahun INT, pSaldoAwal INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_lap_saldo (
    Kode_perk VARCHAR(10)   NOT NULL,
    B         DECIMAL(19,4) NOT NULL DEFAULT 0,
    BL        DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Kode_perk)
  ) ENGINE=MEMORY;
  DELETE FROM tmp_lap_saldo;
  INSERT INTO tmp_lap_saldo (Kode_perk, B, BL)
  SELECT p.Kode_perk,
         IF(pSaldoAwal = 1, IFNULL(p.Saldo_awal, 0), 0) + IF(p.DK = 'K', -1, 1) * IFNULL(g.G1, 0),
         IF(pSaldoAwal = 1, IFNULL(p.Saldo_awal, 0), 0) + IF(p.DK = 'K', -1, 1) * IFNULL(g.G2, 0)
    FROM mperkiraan p
    LEFT JOIN tmp_lap_gerak g ON g.Kode_perk = p.Kode_perk
   WHERE p.Tahun = pTahun
     AND NOT EXISTS (SELECT 1 FROM mperkiraan c WHERE c.Tahun = pTahun AND c.Kode_perk <> p.Kode_perk
                        AND c.Kode_perk LIKE CONCAT(p.Kode_perk, '%'));
END$$

-- One line of a comparative work table; NULL amounts for a heading.
CREATE OR REPLACE PROCEDURE lap_Baris(pTabel VARCHAR(20), pJenis VARCHAR(10), pRow INT, pKode VARCHAR(15),
                                      pNama VARCHAR(100), pIni DECIMAL(19,4), pLalu DECIMAL(19,4))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vSelisih DECIMAL(19,4) DEFAULT pIni - pLalu;
  DECLARE vPersen DOUBLE DEFAULT IF(pLalu IS NULL OR pLalu = 0, IF(pIni IS NULL, NULL, 0),
                                    ROUND((pIni - pLalu) / ABS(pLalu) * 100, 4));
  IF pTabel = 'neraca' THEN
    INSERT INTO LapNeracaKomperatif (Jenis, Row_id, Kode_perk, Nama_perk, JumlahBlnIni, JumlahBlnLalu, SelisihRp, SelisihPersen)
    VALUES (pJenis, pRow, pKode, LEFT(pNama, 50), pIni, pLalu, vSelisih, vPersen);
  ELSE
    INSERT INTO lapbebankomperatif (Jenis, Row_id, Kode_perk, Nama_perk, JumlahBlnIni, JumlahBlnLalu, SelisihRp, SelisihPersen)
    VALUES (pJenis, pRow, LEFT(pKode, 10), LEFT(pNama, 100), pIni, pLalu, vSelisih, vPersen);
  END IF;
END$$

-- The comparative balance sheet of a date D beside the end of the month
-- before (P): LapNeracaKomperatif holds that date's rows and nothing else.
-- Main accounts (codes below "4" of fewer than 4 characters) in code order;
-- a level-0 "1" account opens AKTIVA with its total (line 999), a level-0
-- "2" account opens PASIVA with a heading, the level-0 "3" account closes it
-- with the total of liabilities, equity and the current result (the two
-- total lines carry no account code: they total a side, not an account); the
-- current-year result R (4 - 5 - 6 at D, RL at P, each account by its side) sits on
-- PerkiraanSHUThnBerjalan, last year's on PerkiraanSHUThnLalu, lines of
-- "312" are left out. Writes nothing else (the chart's balances stay).
CREATE OR REPLACE PROCEDURE NeracaKomparatif(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vD DATE DEFAULT lap_Tanggal(pTanggal);
  DECLARE vP DATE;
  DECLARE vY INT;
  DECLARE vRE, vCR VARCHAR(10) DEFAULT NULL;
  DECLARE vR, vRL, vU DECIMAL(19,4) DEFAULT 0;
  DECLARE vTL, vGL, vTP DECIMAL(19,4) DEFAULT 0;
  DECLARE vJ VARCHAR(10) DEFAULT '';
  DECLARE vN INT DEFAULT 0;
  DECLARE vKode VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vLevel INT;
  DECLARE vDK CHAR(1);
  DECLARE vB, vBL DECIMAL(19,4);
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cPerk CURSOR FOR
    SELECT Kode_perk, Nama_perk, IFNULL(Neraca, 0), IFNULL(DK, 'D') FROM mperkiraan
     WHERE Tahun = vY AND LEFT(Kode_perk, 1) < '4' AND CHAR_LENGTH(Kode_perk) < 4
     ORDER BY Kode_perk;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  SET vP = LAST_DAY(vD - INTERVAL 1 MONTH);
  SET vY = YEAR(vD);
  SELECT NULLIF(TRIM(PerkiraanSHUThnLalu), ''), NULLIF(TRIM(PerkiraanSHUThnBerjalan), '') INTO vRE, vCR
    FROM mKonfigurasi ORDER BY idKonfigurasi LIMIT 1;
  SET vSelesai = 0;

  CALL lap_Gerak(MAKEDATE(vY, 1), vD, MAKEDATE(vY, 1), vP);
  CALL lap_Saldo(vY, 1);
  -- The result on the credit side, each account by its side (a sales
  -- discount kept on the debit side lowers the income), as the balance sheet
  -- and the year-end closing count it.
  SELECT IFNULL(SUM(IF(IFNULL(p.DK, 'D') = 'K', s.B, -s.B)), 0), IFNULL(SUM(IF(IFNULL(p.DK, 'D') = 'K', s.BL, -s.BL)), 0)
    INTO vR, vRL
    FROM tmp_lap_saldo s JOIN mperkiraan p ON p.Tahun = vY AND p.Kode_perk = s.Kode_perk
   WHERE LEFT(s.Kode_perk, 1) IN ('4', '5', '6');
  SELECT IFNULL(SUM(B), 0) INTO vU FROM tmp_lap_saldo WHERE Kode_perk = vRE;

  CALL lap_TabelKerja('LapNeracaKomperatif');
  OPEN cPerk;
  baca: LOOP
    FETCH cPerk INTO vKode, vNama, vLevel, vDK;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    -- A class heading ("1" or "100") holds every account of its class, a
    -- main account the accounts its code begins; an account kept on the
    -- other side (accumulated depreciation under the assets) counts against.
    SELECT IFNULL(SUM(IF(IFNULL(p.DK, 'D') = vDK, s.B, -s.B)), 0), IFNULL(SUM(IF(IFNULL(p.DK, 'D') = vDK, s.BL, -s.BL)), 0)
      INTO vB, vBL
      FROM tmp_lap_saldo s JOIN mperkiraan p ON p.Tahun = vY AND p.Kode_perk = s.Kode_perk
     WHERE IF(vLevel = 0, LEFT(s.Kode_perk, 1) = LEFT(vKode, 1), s.Kode_perk LIKE CONCAT(vKode, '%'));
    IF vLevel = 0 AND LEFT(vKode, 1) = '1' THEN
      SET vJ = 'AKTIVA';
      CALL lap_Baris('neraca', vJ, 999, NULL, CONCAT('TOTAL ', IFNULL(vNama, '')), vB, vBL);
      SET vN = 0;
    ELSEIF vLevel = 0 AND LEFT(vKode, 1) = '2' THEN
      SET vJ = 'PASIVA';
      CALL lap_Baris('neraca', vJ, 1, vKode, vNama, NULL, NULL);
      SET vN = 1;
      SET vTL = vTL + vB;
      SET vGL = vGL + vBL;
    ELSEIF vLevel = 0 AND LEFT(vKode, 1) = '3' THEN
      SET vJ = 'PASIVA';
      SET vTP = vB + vR + vTL;
      SET vGL = vBL + vRL + vGL;
      CALL lap_Baris('neraca', vJ, 999, NULL, 'TOTAL PASIVA', vTP, vGL);
      SET vTL = vTP;
    ELSE
      SET vN = vN + 1;
      IF vKode = vCR THEN
        CALL lap_Baris('neraca', vJ, vN, vKode, vNama, vR, vRL);
      ELSEIF vLevel = 1 THEN
        CALL lap_Baris('neraca', vJ, vN, vKode, vNama, vB, vBL);
      ELSE
        CALL lap_Baris('neraca', vJ, vN, vKode, vNama, 0, 0);
      END IF;
    END IF;
  END LOOP;
  CLOSE cPerk;
  CALL lap_Baris('neraca', vJ, vN + 1, vRE, 'Laba Rugi Tahun Lalu', vU, vU);
  CALL lap_Baris('neraca', vJ, vN + 2, vCR, 'Laba Rugi Tahun Berjalan', vR, vRL);
  DELETE FROM LapNeracaKomperatif WHERE Kode_perk = '312';
END$$

-- The expenses of D's month (from its first day to D) beside the whole
-- month before: lapbebankomperatif holds that date's rows and nothing else.
-- One line per expense account (codes starting "5" or "6") of levels 1 and
-- 2 in code order, Jenis "BEBAN", line 999 the totals.
CREATE OR REPLACE PROCEDURE lapbebankomperatif(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vD DATE DEFAULT lap_Tanggal(pTanggal);
  DECLARE vAwal DATE;
  DECLARE vLaluAwal DATE;
  DECLARE vN INT DEFAULT 0;
  DECLARE vKode VARCHAR(10);
  DECLARE vNama VARCHAR(100);
  DECLARE vB, vBL DECIMAL(19,4);
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cPerk CURSOR FOR
    SELECT Kode_perk, Nama_perk FROM mperkiraan
     WHERE Tahun = YEAR(vD) AND LEFT(Kode_perk, 1) IN ('5', '6') AND Neraca IN (1, 2)
     ORDER BY Kode_perk;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  SET vAwal = vD - INTERVAL (DAYOFMONTH(vD) - 1) DAY;
  SET vLaluAwal = vAwal - INTERVAL 1 MONTH;
  CALL lap_Gerak(vAwal, vD, vLaluAwal, vAwal - INTERVAL 1 DAY);
  CALL lap_Saldo(YEAR(vD), 0);

  CALL lap_TabelKerja('lapbebankomperatif');
  OPEN cPerk;
  baca: LOOP
    FETCH cPerk INTO vKode, vNama;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    SELECT IFNULL(SUM(B), 0), IFNULL(SUM(BL), 0) INTO vB, vBL FROM tmp_lap_saldo
     WHERE Kode_perk LIKE CONCAT(vKode, '%');
    SET vN = vN + 1;
    CALL lap_Baris('beban', 'BEBAN', vN, vKode, vNama, vB, vBL);
  END LOOP;
  CLOSE cPerk;
  SELECT IFNULL(SUM(B), 0), IFNULL(SUM(BL), 0) INTO vB, vBL FROM tmp_lap_saldo
   WHERE LEFT(Kode_perk, 1) IN ('5', '6');
  CALL lap_Baris('beban', 'BEBAN', 999, '', 'TOTAL BEBAN', vB, vBL);
END$$

DELIMITER ;

-- --- consolidation -----------------------------------------------------------
-- The group routines of a branch run the consolidation database's worker
-- with this branch as the target, so the consolidated statements read their
-- rows from the branch connection's own tables.

DELIMITER $$

CREATE OR REPLACE PROCEDURE lap_Konsolidasi(pGrup VARCHAR(50), pAwal DATE, pAkhir DATE, pPeriode INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  -- the worker writes the consolidated chart and the consolidated
  -- profit-and-loss balances into this session's own work tables: the chart
  -- replaces its year's rows, and the balances of a date replace those of
  -- the profit-and-loss accounts among what the session's last balance run
  -- left, which the statement's footer reads beside them
  CALL lap_TabelKerja('neracaawal');
  CALL lap_TabelKerjaBuat('saldoperkiraan', 0);
  CALL lap_TabelKerjaBuat('mperkiraan_konsolidasi', 0);
  SET @lap_grup = pGrup;
  SET @lap_awal = pAwal;
  SET @lap_akhir = pAkhir;
  SET @lap_tujuan = DATABASE();
  SET @lap_periode = pPeriode;
  SET @lap_sql = CONCAT('CALL ', cfg_NamaDatabase('konsolidasi'), '.kns_Konsolidasi(?, ?, ?, ?, ?)');
  PREPARE lap_stmt FROM @lap_sql;
  EXECUTE lap_stmt USING @lap_grup, @lap_awal, @lap_akhir, @lap_tujuan, @lap_periode;
  DEALLOCATE PREPARE lap_stmt;
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAll(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('All', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('All', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllTanpaDrevanholt(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('AllTanpaDrevanholt', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaAllPeriodeTanpaDrevanholt(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('AllTanpaDrevanholt', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvoseta(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Larvoseta', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Larvoseta', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaTanpaDrevanholt(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('LarvosetaTanpaDrevanholt', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaLarvosetaPeriodeTanpaDrevanholt(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('LarvosetaTanpaDrevanholt', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaVentok(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Ventok', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaVentokPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Ventok', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaOrvado(pTanggal VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Orvado', MAKEDATE(YEAR(lap_Tanggal(pTanggal)), 1), lap_Tanggal(pTanggal), 0);
END$$

CREATE OR REPLACE PROCEDURE ProsesNeracaOrvadoPeriode(pAwal VARCHAR(40), pAkhir VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL lap_Konsolidasi('Orvado', lap_Tanggal(pAwal), lap_Tanggal(pAkhir), 1);
END$$

DELIMITER ;
