SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The general ledger's side of the demo branch (the chart and the divisions
-- are in 30_ledger_chart.sql): automatic journals waiting for validation,
-- and the cash desk's level allowed to post.
-- As in the other demo files, rows already present are left as they are.

-- The journals of three recent documents, written by the routines their
-- saves call: two wholesale invoices (today's and one of five days ago) and
-- a purchase of two days ago. They are born unvalidated, so Proses >
-- Validasi Jurnal lists them on the work date (or with its range widened).
-- A document that has its journal already keeps it as it is.
DELIMITER $$
BEGIN NOT ATOMIC
  IF EXISTS (SELECT 1 FROM tr_jual_m WHERE NoJual = 'DEMOJT0006')
     AND NOT EXISTS (SELECT 1 FROM tjurnal_m WHERE Sandi_Trans_Id = 'JT' AND Nobukti_Rtl = 'DEMOJT0006') THEN
    CALL SimpanJurnal_JualGrosir('DEMOJT0006');
  END IF;
  IF EXISTS (SELECT 1 FROM tr_jual_m WHERE NoJual = 'DEMOJT0005')
     AND NOT EXISTS (SELECT 1 FROM tjurnal_m WHERE Sandi_Trans_Id = 'JT' AND Nobukti_Rtl = 'DEMOJT0005') THEN
    CALL SimpanJurnal_JualGrosir('DEMOJT0005');
  END IF;
  IF EXISTS (SELECT 1 FROM tr_beli_m WHERE NoBeli = 'DH000009')
     AND NOT EXISTS (SELECT 1 FROM tjurnal_m WHERE Sandi_Trans_Id = 'BT' AND Nobukti_Rtl = 'DH000009') THEN
    CALL SimpanJurnal_Pembelian('DH000009');
  END IF;
END$$
DELIMITER ;

-- The cash desk's level (02, the user "kasir") may open Proses > Posting
-- Harian: being no super user, he posts up to the work date only.
INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status)
SELECT '02', menu_id, 'Kasir', '1' FROM tmenu WHERE menu IN ('proses1', 'postingharian2');
