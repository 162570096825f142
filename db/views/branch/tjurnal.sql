SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- One row per journal line with its header's columns. Tanggal is the
-- header's, so unvalidated journals show '0000-00-00'. MERGE keeps the view
-- updatable: validation and posting write Tanggal, Status_Val and Pst of the
-- header through it (one table per UPDATE, as a join view requires).
-- Norek_Simp, Norek_Pinj, Norek_Dep and Status_AB are selected by old
-- readers but written by nobody, so they are constants here rather than
-- columns that would stay empty in the tables.
CREATE OR REPLACE ALGORITHM = MERGE
  SQL SECURITY INVOKER
VIEW tjurnal AS
SELECT
  m.Tanggal,
  m.No_bukti,
  m.Keterangan,
  m.Sandi_Trans_Id,
  m.Status_Val,
  m.Nobukti_Rtl,
  m.Pst,
  m.Jns_jurnal,
  m.Tgl_validasi,
  m.Tgl_Edit,
  m.User,
  m.Penerima,
  m.JenisBukti,
  d.Row_id,
  d.Kode_perk,
  d.Debet,
  d.Kredit,
  d.Divisi,
  CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Simp,
  CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Pinj,
  CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Dep,
  CAST(NULL AS CHAR(1) CHARACTER SET utf8mb4) AS Status_AB
FROM tjurnal_m m
JOIN tjurnal_d d
  ON d.Jns_jurnal = m.Jns_jurnal
 AND d.No_bukti = m.No_bukti
 AND d.Tanggal = m.Tgl_validasi;
